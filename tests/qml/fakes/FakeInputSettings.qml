import QtQml

// The launcher's input preferences as the pages see them. Its properties and functions are the real model's (a C++
// test holds them to it); assigning the input mode switches the virtual controller as the real one does.
QtObject {
    readonly property var testRecords: []
    property bool virtualPad: true
    property string inputMode: "controller"
    property string padType: "auto"
    readonly property string padTypeDescription: padTypeOptions.find(option => option.value === padType).description
    property bool dualSensePassthrough: true
    property bool additionalPads: true
    property bool swapABXY: false
    property int stickDeadzone: 0
    property bool followMacKeyboard: true
    property bool followMacTime: true
    property bool captureMouse: true
    property int refreshRate: 120
    property bool showMetalHUD: false
    property var padTypeOptions: [
        { value: "auto", label: "Automatic", description: "The same kind as the controller that drives it." },
        { value: "xbox360", label: "Xbox 360 controller", description: "Buttons, sticks, triggers and rumble." },
        { value: "dualsense", label: "DualSense", description: "The controller itself." },
        { value: "dualshock4", label: "DualShock 4", description: "The controller itself: touchpad, motion and lightbar." },
        { value: "steamcontroller", label: "Steam Controller", description: "Only a Steam Controller." }
    ]
    property var inputModeOptions: [
        { value: "keyboard", label: "Keyboard & trackpad", symbol: "keyboard" },
        { value: "controller", label: "Controller", symbol: "gamecontroller.fill" },
        { value: "both", label: "Both", symbol: "slider.horizontal.3" }
    ]
    property var refreshRates: [30, 48, 50, 60, 72, 75, 90, 100, 120, 144]

    onInputModeChanged: virtualPad = inputMode !== "keyboard"

    function setStickDeadzoneFromSlider(value) { stickDeadzone = Math.round(value) }
}
