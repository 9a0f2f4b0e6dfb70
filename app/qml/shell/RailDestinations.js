.pragma library

.import Tolvane.Sections 1.0 as Sections

// The destinations of the icon rail, top to bottom, from the one section table: each as {id, title,
// activeSymbol, symbol, sections}. Three of them cover two related workspace sections; pressing the icon of the
// active one moves on to its next section.
const all = Sections.StudioSections.destinations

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

// The section a press on `destinationID` selects while `selected` is the selected section: the next covered
// section (wrapping) when the destination is already active and covers two, else its first section.
function sectionAfterPress(destinationID, selected) {
    const destination = fromRaw(destinationID)
    if (destination === null) return selected
    const index = destination.sections.indexOf(selected)
    if (index >= 0 && destination.sections.length > 1)
        return destination.sections[(index + 1) % destination.sections.length]
    return destination.sections[0]
}
