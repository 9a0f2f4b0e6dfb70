.pragma library

// The symbols the interface names, each mapped once to the ligature of the Material Icons font that draws it.
const materialNames = {
    "arrow.triangle.2.circlepath": "sync",
    "checkmark": "check",
    "info.circle": "info",
    "info.circle.fill": "info",
    "xmark": "close",
    "gauge.with.dots.needle.67percent": "speed",
    "play.fill": "play_arrow",
    "stop.fill": "stop",
    "gamecontroller.fill": "sports_esports",
    "house.fill": "home",
    "square.grid.2x2.fill": "grid_view",
    "globe": "public",
    "gearshape.fill": "settings",
    "magnifyingglass": "search",
    "exclamationmark.triangle.fill": "warning",
    "wifi.slash": "wifi_off",
    "house": "home",
    "chart.bar": "bar_chart",
    "chart.bar.fill": "bar_chart",
    "square.grid.2x2": "grid_view",
    "gamecontroller": "sports_esports",
    "globe.americas.fill": "public",
    "iphone.radiowaves.left.and.right": "phonelink_ring",
    "cpu": "memory",
    "cpu.fill": "memory",
    "waveform.path.ecg": "monitor_heart",
    "dpad": "gamepad",
    "wrench.and.screwdriver": "build",
    "person.crop.circle": "account_circle",
    "arrow.up.left.and.arrow.down.right": "fullscreen",
    "arrow.down.right.and.arrow.up.left": "fullscreen_exit",
    "ellipsis": "more_horiz",
    "trophy.fill": "emoji_events",
    "macwindow.on.rectangle": "picture_in_picture",
    "sparkles": "auto_awesome",
    "checkmark.seal": "verified",
    "minus": "remove",
    "xmark.circle.fill": "cancel",
    "sparkles.tv.fill": "live_tv",
    "viewfinder": "center_focus_strong",
    "chevron.right": "chevron_right",
    "macwindow.badge.plus": "minimize"
}

function material(symbol) {
    return materialNames[symbol] || ""
}
