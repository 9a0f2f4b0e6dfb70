import QtQuick
import QtTest
import Tolvane.Design
import Tolvane.Shell

TestCase {
    id: testCase
    name: "WorkspaceRoute"
    width: 800
    height: 600
    when: windowShown
    visible: true

    // A page with view state of its own, as the library's filter is.
    Component {
        id: statefulPage
        Item { property string filter: "all" }
    }

    Component {
        id: routeComponent
        WorkspaceRoute { width: 800; height: 600; reduceMotion: true }
    }

    function test_eachSectionRoutesToItsOwnPage() {
        const route = createTemporaryObject(routeComponent, testCase)
        for (const section of StudioSections.all) {
            route.selectedSection = section
            verify(route.page !== null, section)
            compare(route.page.objectName, "page." + section)
        }
    }

    // Leaving a section and coming back builds its page afresh, with its starting state.
    function test_returningRebuildsThePage() {
        const route = createTemporaryObject(routeComponent, testCase, { pages: { library: statefulPage } })
        route.selectedSection = "library"
        const first = route.page
        first.filter = "installed"
        route.selectedSection = "home"
        compare(route.page.objectName, "page.home")
        verify(route.page.filter === undefined, "home shows the canvas only")
        route.selectedSection = "library"
        verify(route.page !== first)
        compare(route.page.filter, "all")
    }

    // Two sections without pages of their own still get distinct page instances.
    function test_canvasOnlyPagesAreDistinct() {
        const route = createTemporaryObject(routeComponent, testCase, { selectedSection: "benchmark" })
        const benchmark = route.page
        route.selectedSection = "telemetry"
        verify(route.page !== benchmark)
        compare(route.page.objectName, "page.telemetry")
        compare(route.page.children.length, 0)
    }

    // Only a change asked to animate fades in, and only with motion; other changes show the page at once.
    function test_sectionChangeFadesWhenAskedUnlessReduceMotion_data() {
        return [
            { tag: "animated, motion", animated: true, reduceMotion: false, fading: true },
            { tag: "animated, reduce motion", animated: true, reduceMotion: true, fading: false },
            { tag: "plain change, motion", animated: false, reduceMotion: false, fading: false }
        ]
    }

    function test_sectionChangeFadesWhenAskedUnlessReduceMotion(data) {
        const route = createTemporaryObject(routeComponent, testCase, { reduceMotion: data.reduceMotion })
        const loader = route.page.parent
        compare(loader.opacity, 1, "the first page is there at once")
        if (data.animated) route.animateNextSectionChange()
        route.selectedSection = "library"
        compare(loader.opacity < 1, data.fading)
        tryCompare(loader, "opacity", 1, 1000)
        // The request is used up by the change it animated.
        route.selectedSection = "consoles"
        compare(loader.opacity, 1)
    }

    // A page that cannot be built without its model, as every section's page is.
    Component {
        id: modelPage
        Item { required property QtObject model }
    }

    Component {
        id: pageModelsComponent
        QtObject {
            property var built: []
            property int destroyedModels: 0
            function create(section) {
                if (section !== "library") return null
                const model = modelComponent.createObject(null, { section: section, owner: this })
                built = built.concat([model])
                return model
            }
        }
    }

    Component {
        id: modelComponent
        QtObject {
            property string section
            property QtObject owner
            Component.onDestruction: if (owner) owner.destroyedModels += 1
        }
    }

    // The route builds the section's page model when it loads the page and hands it over as the required
    // `model`; leaving the section destroys both, and coming back builds a fresh model.
    function test_pageGetsAFreshModelOnEachVisit() {
        const pageModels = createTemporaryObject(pageModelsComponent, testCase)
        const route = createTemporaryObject(routeComponent, testCase,
                                            { pages: { library: modelPage }, pageModels: pageModels })
        compare(route.pageModel, null, "home has no model")
        route.selectedSection = "library"
        verify(route.page.model !== null)
        compare(route.page.model.section, "library")
        compare(route.pageModel, route.page.model)
        const first = route.page.model
        route.selectedSection = "home"
        compare(route.pageModel, null)
        tryCompare(pageModels, "destroyedModels", 1, 1000, "the first model is destroyed with its page")
        route.selectedSection = "library"
        verify(route.page.model !== first)
        compare(pageModels.built.length, 2)
    }

    // A page costly to build, which goes back to its starting state by itself when hidden.
    Component {
        id: keptPage
        Item {
            required property QtObject model
            readonly property bool keptWhileHidden: true
        }
    }

    // A page kept while hidden is hidden while another section shows and shown again with its model; pages given
    // anew drop it.
    function test_aPageKeptWhileHiddenIsShownAgainWithItsModel() {
        const pageModels = createTemporaryObject(pageModelsComponent, testCase)
        const route = createTemporaryObject(routeComponent, testCase,
                                            { pages: { library: keptPage }, pageModels: pageModels })
        route.selectedSection = "library"
        const first = route.page
        route.selectedSection = "home"
        compare(route.page.objectName, "page.home")
        compare(route.pageModel, null)
        verify(!first.visible, "hidden while away")
        route.selectedSection = "library"
        verify(route.page === first)
        verify(first.visible)
        compare(route.pageModel, first.model)
        compare(pageModels.built.length, 1)
        wait(0)
        compare(pageModels.destroyedModels, 0)

        route.selectedSection = "home"
        route.pages = { library: modelPage }
        tryCompare(pageModels, "destroyedModels", 1, 1000, "other pages drop the kept one with its model")
        route.selectedSection = "library"
        compare(pageModels.built.length, 2)
        verify(route.page.keptWhileHidden === undefined)
    }

    // A route inside a frame that hands it the section and the page models through bindings, as the main window
    // and the screenshot frame do.
    Component {
        id: framedRouteComponent
        Item {
            id: frame
            required property string section
            required property var pageModels
            property alias route: framedRoute
            WorkspaceRoute {
                id: framedRoute
                width: 800
                height: 600
                reduceMotion: true
                pages: ({ library: modelPage })
                selectedSection: frame.section
                pageModels: frame.pageModels
            }
        }
    }

    // However the section and the page models arrive while the route is made, it builds the page and its model once,
    // when it is complete: none is built only to be torn down half made.
    function test_aRouteMadeOnASectionBuildsOnePageAndOneModel_data() {
        return [{ tag: "given to the route", framed: false }, { tag: "bound from the frame", framed: true }]
    }

    function test_aRouteMadeOnASectionBuildsOnePageAndOneModel(data) {
        const pageModels = createTemporaryObject(pageModelsComponent, testCase)
        const route = data.framed
                ? createTemporaryObject(framedRouteComponent, testCase,
                                        { section: "library", pageModels: pageModels }).route
                : createTemporaryObject(routeComponent, testCase, { pages: { library: modelPage },
                                                                    pageModels: pageModels,
                                                                    selectedSection: "library" })
        compare(pageModels.built.length, 1)
        compare(route.page.model, pageModels.built[0])
        wait(0)
        compare(pageModels.destroyedModels, 0)
    }
}
