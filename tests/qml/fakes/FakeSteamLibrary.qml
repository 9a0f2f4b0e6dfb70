import QtQml

// The store's Steam library as the pages see it. Its properties are the real type's (a C++ test holds them to it).
QtObject {
    property var selectedGameID: null
    property int gameCount: 0
    property bool hasSelectedGame: false
    property string selectedGameName: ""
    property bool selectedGamePlayable: false
}
