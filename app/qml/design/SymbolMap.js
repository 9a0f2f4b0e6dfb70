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
    "square.grid.2x2.fill": "apps",
    "globe": "public",
    "gearshape.fill": "settings",
    "magnifyingglass": "search",
    "exclamationmark.triangle.fill": "warning",
    "wifi.slash": "wifi_off"
}

function material(symbol) {
    return materialNames[symbol] || ""
}
