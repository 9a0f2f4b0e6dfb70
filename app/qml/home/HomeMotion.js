.pragma library

// The page's ease-out durations in milliseconds; with reduce motion every change is made at once.
const layoutButton = 140
const hover = 150
const shelfChip = 160
const spotlight = 200
const fullGallery = 200

function duration(ms, reduceMotion) {
    return reduceMotion ? 0 : ms
}
