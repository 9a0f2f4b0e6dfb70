import QtQml

// The store's import progress and the add panel's file filters as the library pages read them.
QtObject {
    property bool isImportingGame: false
    property string importStatusMessage: ""
    property var addGameNameFilters: ["Games, Archives, Disc Images & ROMs (*.[eE][xX][eE] *.[iI][sS][oO])",
                                      "All Files (*)"]
}
