.pragma library

// The rows and tiles of a filled profile, as the model gives them.
function tiles() {
    return [
        { label: "Real Points", value: "1270 pts", sub: "41.3% overall", symbol: "trophy.fill", tint: "accent" },
        { label: "Steam Points", value: "1190 pts", sub: "3 tracked games", symbol: "checkmark.seal.fill", tint: "green" },
        { label: "Local & Zovavov", value: "80 pts", sub: "2 local titles · +15 console/web", symbol: "opticaldisc",
          tint: "blue" },
        { label: "Best Game", value: "Hades II", sub: "100% · 700 pts", symbol: "medal.fill", tint: "yellow" }
    ]
}

function localGames() {
    return [
        { id: "A1", title: "Lantern Run", countText: "5/8", percentText: "63%", percentTint: "green", fraction: 0.625,
          barTint: "green", detail: "Binary verified · Vault backup (1 file) · +65 pts" },
        { id: "A2", title: "Star Courier", countText: "0/8", percentText: "0%", percentTint: "secondary", fraction: 0,
          barTint: "blue", detail: "+0 pts" }
    ]
}

function steamGames() {
    return [
        { id: 1145350, title: "Hades II", countText: "60/60", percentText: "100%", percentTint: "green", fraction: 1,
          barTint: "green", detail: "1.0 hr played · +700 pts" },
        { id: 1174180, title: "Red Dead Redemption 2", countText: "19/51", percentText: "37%", percentTint: "accent",
          fraction: 0.3725, barTint: "accent", detail: "42.5 hrs played · +190 pts" },
        { id: 570, title: "Dota 2", countText: "0/12", percentText: "0%", percentTint: "secondary", fraction: 0,
          barTint: "accent", detail: "+0 pts · Needs Steam sync" }
    ]
}
