.pragma library

// The hue of a Steam game's fallback art, so a game keeps its look on every launch: the application id times
// 2654435761 in wrapping 32-bit arithmetic, modulo 360, as a fraction of a turn.
function hue(appID) {
    const product = Math.imul(appID >>> 0, 2654435761) >>> 0
    return (product % 360) / 360.0
}

// The hue moved on by a fraction of a turn, kept within one turn.
function shifted(h, by) {
    const sum = h + by
    return sum - Math.floor(sum)
}
