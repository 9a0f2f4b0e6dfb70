.pragma library

// The seven destinations of the icon rail, top to bottom. Three of them cover two related workspace sections;
// pressing the icon of the active one moves on to its next section.
const all = [
    { id: "home", title: "Home", activeSymbol: "house.fill", symbol: "house", sections: ["home"] },
    { id: "performance", title: "Performance & Benchmark", activeSymbol: "chart.bar.fill", symbol: "chart.bar",
      sections: ["benchmark", "telemetry"] },
    { id: "library", title: "PC Game Library", activeSymbol: "square.grid.2x2.fill", symbol: "square.grid.2x2",
      sections: ["library"] },
    { id: "consoles", title: "Zovavov", activeSymbol: "gamecontroller.fill", symbol: "gamecontroller",
      sections: ["consoles"] },
    { id: "webGames", title: "Instant Web Games", activeSymbol: "globe.americas.fill", symbol: "globe",
      sections: ["webGames"] },
    { id: "streaming", title: "Streaming & Controllers", activeSymbol: "iphone.radiowaves.left.and.right",
      symbol: "iphone.radiowaves.left.and.right", sections: ["remote", "input"] },
    { id: "system", title: "Engines & Diagnostics", activeSymbol: "cpu.fill", symbol: "cpu",
      sections: ["engines", "diagnostics"] }
]

// The destination with exactly this raw value (letter case included), or null.
function fromRaw(raw) {
    for (let i = 0; i < all.length; ++i) {
        if (all[i].id === raw) return all[i]
    }
    return null
}

// The destination that covers a section; every section belongs to exactly one.
function of(section) {
    for (let i = 0; i < all.length; ++i) {
        if (all[i].sections.indexOf(section) >= 0) return all[i]
    }
    return null
}

// The section a press on `destinationId` selects while `selected` is the selected section: the next covered
// section (wrapping) when the destination is already active and covers two, else its first section.
function sectionAfterPress(destinationId, selected) {
    const destination = fromRaw(destinationId)
    if (destination === null) return selected
    const index = destination.sections.indexOf(selected)
    if (index >= 0 && destination.sections.length > 1)
        return destination.sections[(index + 1) % destination.sections.length]
    return destination.sections[0]
}
