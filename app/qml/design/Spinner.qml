import QtQuick
import QtQuick.Controls.Basic

// The small spinning indicator of work under way. It has no padding, so its drawing takes the whole size its
// caller gives it (the platform's padding would leave a 14 point spinner a 2 point dot); it spins while running.
BusyIndicator {
    padding: 0
}
