.pragma library

.import "RailDestinations.js" as RailDestinations

// The shell's visibility rules, kept apart from the views so that each rule is one function.

// The canvas header: never over an open or immersive web game; on the home page only while there is
// something to show (the search overlay, a running game, a countdown, or the offline pill).
function headerShown(state) {
    if (state.selectedSection === "webGames" && (state.webImmersive || state.webEntryOpen)) return false
    if (state.selectedSection !== "home") return true
    return state.showSearchOverlay || state.runningGame.length > 0 || state.countdownActive || !state.isOnline
}

// The web games page shows its stage in immersive mode: the icon rail and the menu bar are left out.
function immersiveWebStage(selectedSection, webImmersive) {
    return selectedSection === "webGames" && webImmersive
}

// "switcher" for a destination covering two or more sections, "title" for any other section but home, or "".
function titleSlot(selectedSection) {
    const destination = RailDestinations.of(selectedSection)
    if (destination !== null && destination.sections.length >= 2) return "switcher"
    return selectedSection === "home" ? "" : "title"
}

// The running game's name; while none runs, the title of an active countdown; else "" (no pill).
function runningPillTitle(runningGame, countdownActive, countdownTitle) {
    if (runningGame.length > 0) return runningGame
    return countdownActive ? countdownTitle : ""
}

// The countdown banner shows while the countdown is active and not yet ready ("idle" counts as shown).
function countdownBannerShown(countdownActive, stage) {
    return countdownActive && stage !== "ready"
}

function searchCapsuleShown(showSearchOverlay, selectedSection) {
    return showSearchOverlay || selectedSection === "library"
}

// The query without surrounding spaces and tabs; line breaks count as content.
function trimmedQuery(query) {
    return query.replace(/^[ \t\u00a0\u2000-\u200a\u3000]+|[ \t\u00a0\u2000-\u200a\u3000]+$/g, "")
}

// The section a typed query moves to: the library for a query with content on any other section, else none.
function sectionForQuery(query, selectedSection) {
    if (trimmedQuery(query).length === 0 || selectedSection === "library") return ""
    return "library"
}
