/*
 * Drives the web-game browser through a real engine view on a loopback site and checks what the
 * page, the controller and the server see. In the fixture's tests a page body goes into the site,
 * the controller opens its address, the stage waits for the load, and the outcome is read from
 * script results, controller and dialog properties or the site's request list. Loads, titles and
 * counters change asynchronously, so they are polled from a running event loop before being
 * checked. The restart test instead starts this executable twice as a child process over one home
 * folder.
 */
#include "app/webgames/WebViewHost.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/webgames/BrowserEngineLibrary.h"
#include "tests/app/support/LoopbackWebEngine.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/app/webgames/LoopbackSite.h"
#include "tests/app/webgames/StageView.h"

namespace tolvane::app::webgames {
namespace {

// The engine's views share the GUI's graphics contexts, which is settled before the tests' application object
// exists: this runs while the program starts.
const bool webEngineReady = [] {
    tolvane::testing::keepWebEngineOnLoopback();
    prepareForBrowserEngine();
    return true;
}();

WebGameEntry entryFor(const QUrl& url) {
    WebGameEntry entry;
    entry.id = "loopback";
    entry.title = "Loopback";
    entry.urlString = url.toString().toStdString();
    entry.genre = WebGameGenre::action;
    return entry;
}

// Records every address the desktop would have been asked to open.
class DesktopHandler : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this by the name "open" given to setUrlHandler, so it has to stay a
    // slot taking one QUrl, under that name.
    void open(const QUrl& url) { opened.push_back(url); }
};

class WebViewHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(webEngineReady);
        ASSERT_TRUE(stage.ready());
    }
    void TearDown() override { tolvane::testing::restoreTestPreferences(); }

    // Serves `body` at `path` and opens it as the browser's entry.
    void openPage(const QString& path, const QByteArray& body) {
        site.put(path, body, "text/html");
        browser.open(entryFor(site.url(path)), false);
        ASSERT_TRUE(stage.waitForPage(site.url(path))) << path.toStdString();
    }

    // Counts exact matches among the paths the site reports: a page opened once gives 1 and one
    // reload makes it 2, which lets tests await a reload.
    int requestsFor(const QString& path) const { return static_cast<int>(site.paths().count(path)); }

    // Declaration order matters: the stage is built from the browser, so it comes after it and is
    // destroyed before it, and the site goes last, when nothing is left to request pages from it.
    testing::LoopbackSite site;
    WebGameBrowserController browser;
    testing::StageView stage{browser};
};

// The three cases pin the edge and the tie: 200 by 200 is not above the limit, 201 by 200 is, and
// of two equal 300 by 300 canvases the earlier, `a`, wins over `b`, while the small `s` loses
// although it comes first.
TEST_F(WebViewHostTest, FocusModeEnlargesTheFirstOfTheLargestCanvasesAboveTheLimit) {
    struct Case {
        const char* page;
        const char* enlarged;
    };
    const std::vector<Case> cases = {
        {"<canvas id=a width=200 height=200></canvas>", ""},
        {"<canvas id=a width=201 height=200></canvas>", "a"},
        {"<canvas id=s width=100 height=100></canvas><canvas id=a width=300 height=300></canvas>"
         "<canvas id=b width=300 height=300></canvas>",
         "a"},
    };
    int number = 0;
    for (const Case& c : cases) {
        browser.setGameFocusMode(false);
        openPage(QStringLiteral("/canvas%1.html").arg(++number),
                 QByteArray("<!doctype html><html><body style='margin:0'>") + c.page + "</body></html>");
        browser.setGameFocusMode(true);
        // Gives the id only for exactly one marked element; several give 'many' and none gives '',
        // so a second enlarged canvas can't pass unnoticed.
        EXPECT_EQ(stage
                      .evaluate(QStringLiteral("(function(){var e=document.querySelectorAll('.tolvane-focus-stage');"
                                               "return e.length===1?e[0].id:(e.length?'many':'')})()"))
                      .toString()
                      .toStdString(),
                  c.enlarged)
            << c.page;
    }
}

// What the studio does to a page's audio contexts: it keeps the last seventeen made, suspends the running ones when
// muted (and each one made while muted) and resumes the suspended ones when unmuted. The contexts are the engine's,
// each closed once made (the engine opens only so many audio outputs at once), with the page's own state, suspend
// and resume: how soon the engine's audio output follows is not the studio's doing.
TEST_F(WebViewHostTest, KeepsTheLastSeventeenAudioContextsAndMutingSuspendsThem) {
    // The replacements sit on the prototype before the first context is made. An undefined
    // `playing` reads as running, so a new context counts as running until suspend is called on
    // it, even though the engine's context behind it is closed. `all` keeps the contexts in the
    // order made, for comparison by index.
    openPage(QStringLiteral("/audio.html"), R"(<!doctype html><script>
var proto=AudioContext.prototype,close=proto.close;
Object.defineProperty(proto,'state',{get:function(){return this.playing===false?'suspended':'running';}});
proto.suspend=function(){this.playing=false;return Promise.resolve();};
proto.resume=function(){this.playing=true;return Promise.resolve();};
window.all=[];
async function make(count){
  for(var i=0;i<count;i++){var c=new AudioContext();all.push(c);await close.call(c);}
  return all.length;
}
</script>)");
    // Makes `count` more contexts, one after the other, until the page holds `total`.
    const auto make = [&](int count, int total) {
        // The promise's outcome isn't the script's value, so the page stores the total in
        // window.made for the poll below to find.
        stage.evaluate(QStringLiteral("make(%1).then(function(n){window.made=n;})").arg(count));
        return QTest::qWaitFor([&] { return stage.evaluate(QStringLiteral("window.made")).toInt() == total; }, 30000);
    };
    ASSERT_TRUE(make(20, 20));
    // Of 20 contexts the first 20 - 17 = 3 have been dropped, so the list now begins at all[3].
    EXPECT_EQ(stage.evaluate(QStringLiteral("window.__tolvaneAudioContexts.length")).toInt(), 17);
    EXPECT_TRUE(stage.evaluate(QStringLiteral("window.__tolvaneAudioContexts[0]===all[3]")).toBool());

    const QString states = QStringLiteral("all.map(function(c){return c.state[0]}).join('')");
    browser.setMuteAudio(true);
    // all[0] to all[2] have left the list, so muting no longer reaches them and they stay running.
    EXPECT_EQ(stage.evaluate(states).toString(), QStringLiteral("rrr") + QString(17, QLatin1Char('s')));
    // The 21st context is suspended as it is made and pushes all[3] out of the list, which then
    // begins at 21 - 17 = 4; all[3] stays suspended.
    ASSERT_TRUE(make(1, 21));
    EXPECT_EQ(stage.evaluate(states).toString(), QStringLiteral("rrr") + QString(18, QLatin1Char('s')));
    EXPECT_TRUE(stage.evaluate(QStringLiteral("window.__tolvaneAudioContexts[0]===all[4]")).toBool());

    browser.setMuteAudio(false);
    // Unmuting resumes the 17 still listed, all[4] to all[20]; all[3] was suspended while listed
    // and dropped since, hence the single s.
    EXPECT_EQ(stage.evaluate(states).toString(), QStringLiteral("rrrs") + QString(17, QLatin1Char('r')));
}

TEST_F(WebViewHostTest, CountsTheAdBoxesItHidesAndNoneWithBlockingOff) {
    // The page has four boxes with an ad, while the count is expected to stop at three; `styled`
    // is checked by its computed display, and the paragraph shows that ordinary content stays
    // visible.
    openPage(QStringLiteral("/ads.html"),
             "<!doctype html><body><ins class=adsbygoogle id=i>ad</ins><div id=google_ads_1>ad</div>"
             "<div data-ad-slot=1>ad</div><div class=top-ad-slot id=styled>ad</div><p id=text>text</p></body>");
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.hiddenAdElementsCount() == 3; }, 30000))
        << browser.hiddenAdElementsCount();
    const QString display = QStringLiteral("getComputedStyle(document.getElementById('%1')).display");
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("styled"))).toString(), QStringLiteral("none"));
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("text"))).toString(), QStringLiteral("block"));

    browser.setAdBlockerEnabled(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.hiddenAdElementsCount() == 0; }, 30000));
    // Without a reload the two boxes differ: `styled` shows again once blocking is off, while `i`
    // stays hidden although the count has gone back to 0.
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("styled"))).toString(), QStringLiteral("block"));
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("i"))).toString(), QStringLiteral("none"));
}

TEST_F(WebViewHostTest, TheHidingRuleReachesEveryFrameWhileBlockingIsOn) {
    site.put(QStringLiteral("/adframe.html"),
             "<!doctype html><body><div id=box data-ad-slot=1>ad</div><p id=text>text</p></body>", "text/html");
    openPage(QStringLiteral("/framed.html"), "<!doctype html><body><iframe src='/adframe.html'></iframe></body>");
    const QString display = QStringLiteral("getComputedStyle(frames[0].document.getElementById('%1')).display");
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("box"))).toString(), QStringLiteral("none"));
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("text"))).toString(), QStringLiteral("block"));

    browser.setAdBlockerEnabled(false);
    browser.reloadOrStop();
    // The address doesn't change on a reload, so waiting for the page alone could be met by the
    // old load; the second request shows that the new one has begun.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor(QStringLiteral("/framed.html")) == 2; }, 30000));
    ASSERT_TRUE(stage.waitForPage(site.url(QStringLiteral("/framed.html"))));
    EXPECT_EQ(stage.evaluate(display.arg(QStringLiteral("box"))).toString(), QStringLiteral("block"));
}

TEST_F(WebViewHostTest, ClickedWindowsLoadInTheSameViewScriptOnesAreRefusedAndAdvertisingPopupsAreCounted) {
    site.put(QStringLiteral("/second.html"), "<!doctype html><title>second</title>", "text/html");
    const QByteArray second = site.url(QStringLiteral("/second.html")).toEncoded();
    // Ends inside the style attribute, and each use adds its own top and closes the quote. Boxes
    // 40 pixels high at 0 and 60 are hit in the middle by clicks at y = 20 and y = 80.
    const QByteArray link =
        "<a target=_blank style='display:block;position:absolute;left:0;width:300px;height:40px;top:";
    // The page's own timer tries first: no click, no window, and the page is told so (window.open answers null).
    openPage(QStringLiteral("/opener.html"),
             "<!doctype html><title>opener</title><body style='margin:0'>" + link +
                 "0' href='http://popads.example/'>ad</a>" + link + "60px' href='" + second +
                 "'>second</a><script>setTimeout(function(){document.title = window.open('" + second +
                 "') === null ? 'refused' : 'opened';},300);</script>");
    // The script's 300 ms timer sets this title; waiting for it makes the zero counts below
    // results rather than early readings.
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.currentTitle() == QStringLiteral("refused"); }, 30000))
        << browser.currentTitle().toStdString();
    EXPECT_EQ(requestsFor(QStringLiteral("/second.html")), 0);
    EXPECT_EQ(browser.blockedPopupsCount(), 0);
    EXPECT_EQ(stage.view()->property("url").toUrl(), site.url(QStringLiteral("/opener.html")));

    // The user's clicks: the advertising pop-up is counted, the ordinary window opens in this view.
    QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(150, 20));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.blockedPopupsCount() == 1; }, 30000));
    QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_TRUE(stage.waitForPage(site.url(QStringLiteral("/second.html"))));
    EXPECT_EQ(browser.blockedPopupsCount(), 1);
    EXPECT_EQ(browser.currentTitle(), QStringLiteral("second"));

    // A page going to an advertising host itself is stopped while both shields are up.
    const QUrl popupPage(QStringLiteral("http://popads.localhost:%1/second.html").arg(site.port()));
    // The host name resolves to loopback and the port is the site's, so this page could be served:
    // only the host name sets it apart from the /second.html already open, and blocking is what
    // stops it.
    stage.host()->runPageScript(QStringLiteral("location.href='%1';").arg(popupPage.toString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser.blockedPopupsCount() == 2; }, 30000));
    EXPECT_EQ(stage.view()->property("url").toUrl(), site.url(QStringLiteral("/second.html")));

    browser.setAdBlockerEnabled(false);
    stage.host()->runPageScript(QStringLiteral("location.href='%1';").arg(popupPage.toString()));
    EXPECT_TRUE(stage.waitForPage(popupPage));
    EXPECT_EQ(browser.blockedPopupsCount(), 2);
}

TEST_F(WebViewHostTest, OtherSchemesAreNeverHandedToTheDesktop) {
    DesktopHandler desktop;
    for (const char* scheme : {"mailto", "tolvanetest"}) {
        // For these schemes QDesktopServices::openUrl now calls the recorder, so a link handed
        // over would appear in `opened` and not start a program on the desktop.
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
    }
    site.put(QStringLiteral("/done.html"), "<!doctype html><title>done</title>", "text/html");
    const QByteArray link = "<a style='display:block;position:absolute;left:0;width:300px;height:40px;top:";
    // The links lie at 0, 60 and 120 pixels, each 40 high, so the clicks at 20, 80 and 140 land on
    // them in turn.
    openPage(QStringLiteral("/links.html"), "<!doctype html><body style='margin:0'>" + link +
                                                "0' href='mailto:player@example.org'>mail</a>" + link +
                                                "60px' href='tolvanetest:open'>custom</a>" + link + "120px' href='" +
                                                site.url(QStringLiteral("/done.html")).toEncoded() + "'>done</a>");
    // Real clicks: the desktop is only ever asked for a link the user clicked.
    for (const int y : {20, 80, 140}) QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(150, y));
    // The last link works as the end mark: once its page is open, the clicks have reached the page
    // and the two before it have been dealt with.
    EXPECT_TRUE(stage.waitForPage(site.url(QStringLiteral("/done.html"))));
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.front().toString().toStdString();
    // The handlers are process-wide and point at the local `desktop`, so they're removed before it
    // goes out of scope.
    for (const char* scheme : {"mailto", "tolvanetest"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(WebViewHostTest, ScriptDialogsAnswerThePage) {
    struct Case {
        const char* script;
        bool accept;
        const char* message;
        bool asksText;
        // What String() makes of the result: alert returns undefined, an accepted prompt its
        // default text as nothing is typed, and a cancelled one null. Neighbouring cases need
        // different answers, or the old title would end the wait too early.
        const char* answer;
    };
    const std::vector<Case> cases = {
        {"alert('Hello')", true, "Hello", false, "undefined"},
        {"confirm('Sure?')", true, "Sure?", false, "true"},
        {"confirm('Sure?')", false, "Sure?", false, "false"},
        {"prompt('Name?','Guybrush')", true, "Name?", true, "Guybrush"},
        {"prompt('Name?','Guybrush')", false, "Name?", true, "null"},
    };
    openPage(QStringLiteral("/dialogs.html"), "<!doctype html><title>start</title>");
    QObject* dialog = stage.child("pageScriptDialog");
    ASSERT_NE(dialog, nullptr);
    for (const Case& c : cases) {
        // The page's script stops inside the dialog until it's answered further down, so it's
        // started here without waiting for a value, as evaluate() would do.
        stage.host()->runPageScript(QStringLiteral("document.title='answer:'+String(%1);").arg(c.script));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }, 30000)) << c.script;
        EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("127.0.0.1")) << c.script;
        EXPECT_EQ(dialog->property("message").toString(), QString::fromLatin1(c.message)) << c.script;
        EXPECT_EQ(dialog->property("asksText").toBool(), c.asksText) << c.script;
        QMetaObject::invokeMethod(dialog, c.accept ? "accept" : "reject");
        const QString expected = QStringLiteral("answer:") + QString::fromLatin1(c.answer);
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser.currentTitle() == expected; }, 30000))
            << c.script << " gave " << browser.currentTitle().toStdString();
    }
}

TEST_F(WebViewHostTest, TheFileChooserGivesThePageNothingOnCancel) {
    // onchange would retitle the page, so an untouched title further down shows that no selection
    // was reported.
    openPage(QStringLiteral("/files.html"),
             "<!doctype html><body style='margin:0'><input type=file id=f style='width:300px;height:40px' "
             "onchange=\"document.title='picked:'+this.files.length\"></body>");
    QObject* chooser = stage.child("pageFileChooser");
    ASSERT_NE(chooser, nullptr);
    QTest::mouseClick(stage.window(), Qt::LeftButton, {}, QPoint(100, 20));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser->property("visible").toBool(); }, 30000));
    EXPECT_EQ(chooser->property("title").toString(),
              QStringLiteral("Select files from your own game copy to load locally inside the WebAssembly engine."));
    EXPECT_EQ(chooser->property("acceptLabel").toString(), QStringLiteral("Load Game Files"));
    QMetaObject::invokeMethod(chooser, "reject");
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser->property("request").value<QObject*>() == nullptr; }, 30000));
    EXPECT_EQ(stage.evaluate(QStringLiteral("document.getElementById('f').files.length")).toInt(), 0);
    EXPECT_EQ(browser.currentTitle(), QStringLiteral("127.0.0.1:%1/files.html").arg(site.port()));
}

TEST_F(WebViewHostTest, AKilledRendererIsReloadedThreeTimesUntilTheUserReloads) {
    const QString path = QStringLiteral("/crash.html");
    openPage(path, "<!doctype html><title>crash</title>");
    const auto kill = [&] {
        // Read anew for every kill, since each reload after a crash runs in a new process.
        const qint64 pid = stage.view()->property("renderProcessPid").toLongLong();
        // Also a guard: kill() with pid 0 would signal this program's whole process group, and a
        // fatal failure leaves the lambda first.
        ASSERT_GT(pid, 0);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    };
    for (int crash = 1; crash <= 3; ++crash) {
        kill();
        // The opening was request 1, so crashes 1, 2 and 3 bring the count to 2, 3 and 4.
        EXPECT_TRUE(QTest::qWaitFor([&] { return requestsFor(path) == crash + 1; }, 30000)) << "crash " << crash;
        ASSERT_TRUE(stage.waitForPage(site.url(path)));
    }
    kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stage.view()->property("renderProcessPid").toLongLong() == 0; }, 30000));
    // A reload that must not happen can't be awaited, so one second is left for it to show up.
    QTest::qWait(1000);
    EXPECT_EQ(requestsFor(path), 4);
    EXPECT_FALSE(browser.isLoading());

    // The user's own reload makes request 5 and renews the allowance, so the next crash is
    // reloaded again as request 6.
    browser.reloadOrStop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsFor(path) == 5; }, 30000));
    ASSERT_TRUE(stage.waitForPage(site.url(path)));
    kill();
    EXPECT_TRUE(QTest::qWaitFor([&] { return requestsFor(path) == 6; }, 30000)) << "the user's reload allows more";
}

TEST_F(WebViewHostTest, TheServerSeesTheChosenAgent) {
    const QString path = QStringLiteral("/agent.html");
    const auto agentOfLastRequest = [&] {
        const QByteArray head = site.requests().back().head;
        // The search text is 14 characters long, line break and space included, so `start` is the
        // first character of the value, which runs to the next line break.
        const qsizetype start = head.indexOf("\r\nUser-Agent: ") + 14;
        return QString::fromLatin1(head.mid(start, head.indexOf("\r\n", start) - start));
    };
    browser.setAgentProfile(WebBrowserAgentProfile::firefoxCompat);
    openPage(path, "<!doctype html><title>agent</title>");
    EXPECT_EQ(agentOfLastRequest(),
              QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:133.0) Gecko/20100101 Firefox/133.0"));

    browser.setAgentProfile(WebBrowserAgentProfile::optimizedWebKit);
    browser.reloadOrStop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsFor(path) == 2; }, 30000));
    EXPECT_TRUE(agentOfLastRequest().contains(QStringLiteral("QtWebEngine"))) << agentOfLastRequest().toStdString();
}

// What a page writes to its console, the engine's own error page for a failed load included, is the site's report:
// it reaches the page log and none of it is the program's warning.
TEST_F(WebViewHostTest, ThePagesConsoleGoesToThePageLogAndWarnsNothing) {
    // Static because a Qt message handler is a plain function pointer, which a lambda with
    // captures can't become; the mutex is needed since messages may come from several threads.
    static QMutex mutex;
    static QStringList pageLines;
    static QStringList warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            const QMutexLocker lock(&mutex);
            // Page lines are picked by category and warnings by level, independently, so a page
            // message logged as a warning would land in both lists and fail the test.
            if (qstrcmp(context.category, "tolvane.webgames.page") == 0) pageLines.append(message);
            if (type == QtWarningMsg || type == QtCriticalMsg) warnings.append(message);
        });
    openPage(QStringLiteral("/console.html"),
             "<!doctype html><script>console.warn('page warns');console.error('page fails');</script>");
    const bool reached = QTest::qWaitFor(
        [&] {
            const QMutexLocker lock(&mutex);
            return pageLines.filter(QStringLiteral("page fails")).size() == 1;
        },
        30000);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(reached) << pageLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pageLines.filter(QStringLiteral("page warns")).size(), 1);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

// The restart test hands its runs of the browser a home folder, a page to open and what to do there.
constexpr char kRunHomeVariable[] = "TOLVANE_TEST_WEB_HOME";
constexpr char kRunPageVariable[] = "TOLVANE_TEST_WEB_PAGE";
constexpr char kRunStepVariable[] = "TOLVANE_TEST_WEB_STEP";

// A save in each of the site's stores: local storage, an IndexedDB record and a cookie.
constexpr char kSavingPage[] =
    "<!doctype html><script>localStorage.setItem('save','kept');"
    "document.cookie='visit=1; max-age=3600; path=/';"
    "var open=indexedDB.open('saves',1);open.onupgradeneeded=function(){open.result.createObjectStore('slots');};"
    "open.onsuccess=function(){var tx=open.result.transaction('slots','readwrite');"
    "tx.objectStore('slots').put('level 3',1);tx.oncomplete=function(){document.title='saved';};};</script>";
constexpr char kLoadingPage[] = "<!doctype html><title>loading</title>";

// The page's IndexedDB record, "none" when there is no such store.
QString savedSlot(testing::StageView& stage) {
    // Clearing __slot first keeps a second call from reading the first one's answer. Opening
    // without a version takes the database as it is, or creates an empty one, which then reports
    // 'none'. The closing 0 gives the script a plain value to return.
    stage.evaluate(
        QStringLiteral("window.__slot=undefined;var r=indexedDB.open('saves');r.onsuccess=function(){var db=r.result;"
                       "if(!db.objectStoreNames.contains('slots')){window.__slot='none';return;}"
                       "var "
                       "g=db.transaction('slots').objectStore('slots').get(1);g.onsuccess=function(){window.__slot="
                       "String(g.result);};};"
                       "0"));
    QString slot;
    const bool answered = QTest::qWaitFor(
        [&] {
            slot = stage.evaluate(QStringLiteral("window.__slot===undefined?'':window.__slot")).toString();
            return !slot.isEmpty();
        },
        30000);
    return answered ? slot : QStringLiteral("no answer");
}

// One run of the studio's browser, in a program of its own over the home folder the restart test gives it:
// "save" leaves a save in each store of the site; "load" finds them, clears the caches and finds the saves
// without the cookie.
TEST(WebProfileAcrossRunsOneRun, OneRun) {
    ASSERT_TRUE(webEngineReady);
    const char* home = std::getenv(kRunHomeVariable);
    const char* page = std::getenv(kRunPageVariable);
    const char* step = std::getenv(kRunStepVariable);
    ASSERT_TRUE(home != nullptr && page != nullptr && step != nullptr);
    // The folders are redirected before the browser is built, because Qt derives its data, config
    // and cache paths from these variables; the parent then looks for the data there.
    const std::string root = home;
    ::setenv("HOME", root.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root + "/.cache").c_str(), 1);
    const QUrl url(QString::fromUtf8(page));
    WebGameBrowserController browser;
    testing::StageView stage{browser};
    ASSERT_TRUE(stage.ready());
    browser.open(entryFor(url), false);
    ASSERT_TRUE(stage.waitForPage(url));
    const QString storage = QStringLiteral("localStorage.getItem('save')");
    const QString cookie = QStringLiteral("document.cookie");
    if (std::string_view(step) == "save") {
        // The page takes this title when its IndexedDB transaction completes, and the local
        // storage and cookie lines ran before that, so all three writes have been made.
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser.currentTitle() == QStringLiteral("saved"); }, 30000));
        return;
    }
    EXPECT_EQ(stage.evaluate(storage).toString(), QStringLiteral("kept"));
    EXPECT_EQ(savedSlot(stage), QStringLiteral("level 3"));
    // The cookie's max-age of 3600 seconds lets it outlast the first run; a session cookie is
    // meant to end with the session.
    EXPECT_EQ(stage.evaluate(cookie).toString(), QStringLiteral("visit=1"));

    browser.clearBrowserCaches();
    // The cookies go asynchronously: reload until the page has none.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            browser.reloadOrStop();
            return stage.waitForPage(url) && stage.evaluate(cookie).toString().isEmpty();
        },
        30000));
    EXPECT_EQ(stage.evaluate(storage).toString(), QStringLiteral("kept"));
    EXPECT_EQ(savedSlot(stage), QStringLiteral("level 3"));
}

// A game's saves in the browser outlive the studio: two runs over one home folder, each on an X server of its
// own, the second finding what the first saved; clearing the caches then takes the cookie and keeps the saves.
TEST(WebProfileAcrossRuns, SavesOutliveARestartAndClearingTheCachesKeepsThem) {
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfbRun.isEmpty()) << "xvfb-run is missing";
    // One site serves both runs because web storage belongs to an origin, port included; on
    // another port the second run would find empty stores.
    testing::LoopbackSite site;
    site.put(QStringLiteral("/save.html"), kSavingPage, "text/html");
    site.put(QStringLiteral("/load.html"), kLoadingPage, "text/html");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto run = [&](const char* step, const QString& path) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kRunHomeVariable), home.path());
        environment.insert(QString::fromLatin1(kRunPageVariable), site.url(path).toString());
        environment.insert(QString::fromLatin1(kRunStepVariable), QString::fromLatin1(step));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        // xvfb-run's -a picks a free display number, -s passes the screen settings to the server,
        // and the rest is the command to run. The /proc link is resolved here because in the child
        // it would name the child's own program.
        program.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"),
                                QStringLiteral("-screen 0 1280x1024x24 -nolisten tcp"),
                                QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                                QStringLiteral("--gtest_also_run_disabled_tests"),
                                QStringLiteral("--gtest_filter=WebProfileAcrossRunsOneRun.OneRun")});
        // The site answers from this program's event loop while the run goes on.
        const bool ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 240000);
        if (!ended) program.kill();
        program.waitForFinished(10000);
        const QString output = QString::fromLocal8Bit(program.readAll());
        return std::pair{ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output};
    };
    const auto [saved, savingOutput] = run("save", QStringLiteral("/save.html"));
    ASSERT_TRUE(saved) << savingOutput.toStdString();
    // Shows that the data went into the temporary home and not the user's own.
    EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral(".local/share/Tolvane/WebData"))).isDir());
    const auto [loaded, loadingOutput] = run("load", QStringLiteral("/load.html"));
    EXPECT_TRUE(loaded) << loadingOutput.toStdString();

    QList<QByteArray> loads;
    for (const testing::LoopbackSite::Request& request : site.requests()) {
        if (request.path == QStringLiteral("/load.html")) loads.push_back(request.head);
    }
    ASSERT_GE(loads.size(), 2);
    // The loading page sets no cookie, so this one was read from what the first run stored.
    EXPECT_TRUE(loads.front().contains("\r\nCookie: visit=1")) << "the second run sent no cookie";
    EXPECT_FALSE(loads.back().contains("\r\nCookie:")) << "the cookie outlived clearing the caches";
}

}  // namespace
}  // namespace tolvane::app::webgames

#include "WebViewHost_test.moc"
