import QtQuick
import Tolvane.Design

// The page of the selected section. The section table names each section's page (its QML module and type), and
// `pageModels` builds the page's model, which the page takes as its required `model` property. Selecting another
// section removes the old page with its own state and its model; coming back builds both afresh. A page that
// declares `keptWhileHidden` is costly to build and goes back to its starting state by itself when hidden: it is
// hidden instead, with its model, and shown again when its section comes back, so it is built once. A section
// without a page, or whose page model cannot be built (no `pageModels` given), shows the canvas background only.
// The routing adds no transition of its own: only a change that the selection asked to animate fades in.
Item {
    id: route

    property string selectedSection: "home"
    // Builds page models: create(section) gives a new model or null. None: the pages get no model. Set once,
    // when the route is made.
    property var pageModels: null
    // Pages by section raw value that stand in for the table's (previews and tests).
    property var pages: ({})
    property bool reduceMotion: TolvaneTheme.reduceMotion
    readonly property alias page: holder.page
    readonly property alias pageModel: holder.model
    property bool animateNextChange: false

    // The table's pages, each built once.
    property var tableComponents: ({})
    // The pages kept while hidden, with their models, by section.
    property var keptPages: ({})
    // Whether the route is complete. The properties a route is made with (its section, its page models, often
    // through bindings to the window or frame around it) arrive one by one while it is being made; the page is
    // built once, when all are in place. A page built before that would be torn down while its own making is
    // still unfinished, and its views would go on reading the model destroyed with it.
    property bool complete: false

    objectName: "workspaceRoute"

    // The next section change eases in (the rail and the header's switcher select this way).
    function animateNextSectionChange() { animateNextChange = true }

    function componentFor(section) {
        if (pages[section]) return pages[section]
        const entry = StudioSections.page(section)
        if (entry.type === undefined) return canvasOnly
        if (!tableComponents[section]) {
            tableComponents[section] = Qt.createQmlObject("import QtQml\nimport " + entry.module + "\nComponent { "
                                                          + entry.type + " {} }", route, "page." + section)
        }
        return tableComponents[section]
    }

    function rebuild() {
        const oldPage = holder.page
        const oldModel = holder.model
        holder.page = null
        holder.model = null
        if (oldPage !== null && Object.values(keptPages).some(kept => kept.page === oldPage)) {
            oldPage.visible = false
        } else {
            if (oldPage !== null) oldPage.destroy()
            if (oldModel !== null) oldModel.destroy()
        }

        const kept = keptPages[selectedSection]
        if (kept !== undefined) {
            holder.model = kept.model
            holder.page = kept.page
            kept.page.visible = true
        } else {
            build()
        }
        if (animateNextChange && !reduceMotion) fadeIn.restart()
        animateNextChange = false
    }

    function build() {
        const model = pageModels !== null ? pageModels.create(selectedSection) : null
        const properties = { objectName: "page." + selectedSection, width: holder.width, height: holder.height }
        if (model !== null) properties.model = model
        holder.model = model
        // A table page takes its model as a required property: without one it cannot be built.
        const tablePageWithoutModel = !pages[selectedSection] && model === null
        const component = tablePageWithoutModel ? canvasOnly : componentFor(selectedSection)
        holder.page = component.createObject(holder, properties)
        if (holder.page !== null) {
            holder.page.width = Qt.binding(() => holder.width)
            holder.page.height = Qt.binding(() => holder.height)
            // A page that keeps itself declares it.
            if (holder.page.keptWhileHidden === true) // qmllint disable type
                keptPages[selectedSection] = { page: holder.page, model: model }
        }
    }

    // Other pages make the kept ones stale: all but the one shown go now, and the one shown with the rebuild.
    function dropKeptPages() {
        for (const section in keptPages) {
            const kept = keptPages[section]
            if (kept.page === holder.page) continue
            kept.page.destroy()
            if (kept.model !== null) kept.model.destroy()
        }
        keptPages = {}
    }

    onSelectedSectionChanged: if (complete) rebuild()
    onPagesChanged: if (complete) {
        dropKeptPages()
        rebuild()
    }
    Component.onCompleted: {
        complete = true
        rebuild()
    }

    Component {
        id: canvasOnly
        Item {}
    }

    Item {
        id: holder
        property Item page: null
        property var model: null
        anchors.fill: parent
    }

    // An animated section change eases in over 0.16 s.
    NumberAnimation {
        id: fadeIn
        target: holder
        property: "opacity"
        from: 0
        to: 1
        duration: 160
        easing.type: Easing.OutQuad
        onStopped: holder.opacity = 1
    }
}
