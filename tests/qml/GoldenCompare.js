.pragma library

// Compares a rendering with a checked-in screenshot of the same size: how many pixels differ by more than
// `tolerance` in any channel (0 to 1), and the largest difference found.
function differences(actual, expected, width, height, tolerance) {
    let outliers = 0
    let worst = 0
    if (actual.equals(expected)) return { outliers: outliers, worst: worst }
    for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
            const a = actual.pixel(x, y)
            const e = expected.pixel(x, y)
            const difference = Math.max(Math.abs(a.r - e.r), Math.abs(a.g - e.g), Math.abs(a.b - e.b))
            if (difference > tolerance) ++outliers
            worst = Math.max(worst, difference)
        }
    }
    return { outliers: outliers, worst: worst }
}
