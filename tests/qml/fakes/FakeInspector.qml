import QtQml

// The library inspector's model, recording the calls it receives. Its properties and functions are the real
// model's (a C++ test holds them to it); only the names in testRecords are the test's own.
QtObject {
    readonly property var testRecords: ["menuActions", "overrideChoices", "fillScreenChoices", "argumentEdits",
                                        "resets"]
    property var menuActions: []
    property var overrideChoices: []
    property var fillScreenChoices: []
    property var argumentEdits: []
    property int resets: 0

    property bool hasGame: true
    property var game: ({ appID: 1091500, name: "Cyberpunk 2077", artKey: "steam:1091500", idText: "App ID 1091500",
                          sizeText: "\u00B7 65 GB", playtimeText: "42.5 hrs played", twoWeekText: "" })
    property var actions: ({ action: "play", downloadPercentText: "", downloadFraction: null, downloadProgressText: "",
                             optimizeOnPlay: true,
                             menu: [{ action: "playUnoptimized", title: "Play Without Optimizing", symbol: "play" },
                                    { action: "restoreBackup", title: "Restore Backup", symbol: "clock.arrow.circlepath" },
                                    { action: "openStorePage", title: "Open in Steam Store", symbol: "bag" }] })
    property var route: ({ engineChip: { label: "Wine Engine", tint: "accent" },
                           backendChip: { label: "D3DMetal", tint: "purple" },
                           reason: "This game needs Direct3D 12, which Apple's toolkit handles best",
                           detectedExecutable: "Cyberpunk2077.exe",
                           cloudBadge: { label: "Steam Default", tint: "secondary" } })
    property var notes: ({ shown: true, compatibilityNote: "Use D3DMetal with MetalFX.", offlineNote: "", divider: false })
    property var infoCard: ({ metacritic: { score: "86", tint: "green" },
                              review: { label: "81% Very Positive", tint: "green", symbol: "hand.thumbsup.fill" },
                              playModePills: [{ label: "Single-Player", symbol: "person.fill", tint: "secondary" }],
                              featurePills: [{ label: "Controller Ready", symbol: "gamecontroller.fill", tint: "indigo" }],
                              completion: null,
                              facts: [{ label: "Genre", value: "RPG" }, { label: "Platforms", value: "Windows" }] })
    property var overrides: ({ customized: false, fillScreen: false, launchArguments: "",
                               menus: [{ menu: "resolution", label: "Resolution", currentIndex: 0,
                                         entries: [{ value: "Baseline", title: "Baseline" },
                                                   { value: "1920x1080", title: "1920\u00D71080" },
                                                   { value: "2560x1440", title: "2560\u00D71440" }] },
                                       { menu: "refreshRate", label: "Refresh Rate", currentIndex: 0,
                                         entries: [{ value: "0", title: "Baseline" }, { value: "60", title: "60 Hz" }] }] })
    property var profileDiff: ({ shown: false, rows: [] })

    function runMenuAction(action) { menuActions = menuActions.concat([action]) }
    function chooseOverride(menu, value) { overrideChoices = overrideChoices.concat([{ menu: menu, value: value }]) }
    function setOverrideFillScreen(on) { fillScreenChoices = fillScreenChoices.concat([on]) }
    function setLaunchArguments(text) { argumentEdits = argumentEdits.concat([text]) }
    function resetOverrides() { resets += 1 }
}
