/*
 * Builds the JavaScript and CSS that the browser runs inside pages. The look's settings become CSS
 * text through styleRules(), which jsString() quotes and graphicsAndCleanerScript() places in one
 * self-running function. That function can be run again after a change: it finds its own elements
 * by id and updates or removes them. The audio hook collects contexts as the page creates them,
 * and the graphics script later suspends or resumes those in the list.
 */
#include "app/webgames/PageScripts.h"

#include <cmath>
#include <vector>

#include "core/text/FixedNotation.h"

namespace tolvane::app::webgames::pagescripts {

namespace {

// Words of advertising hosts in frame addresses: the first is a whole host name; it and the next two also count.
constexpr std::string_view kFrameHostWords[] = {"doubleclick.net", "googlesyndication", "adservice",
                                                "amazon-adsystem", "taboola",           "outbrain"};

// Matches the word anywhere in the frame's address, path and query included: "taboola" gives
// iframe[src*="taboola"].
std::string frameSelector(std::string_view word) { return "iframe[src*=\"" + std::string(word) + "\"]"; }

// Builds one comma-separated list for a single CSS rule. A selector that does not parse would make
// the browser drop the whole rule, so each entry must be valid by itself.
std::string hidingSelectors() {
    std::vector<std::string> selectors = {"ins.adsbygoogle",
                                          R"([id^="google_ads"])",
                                          R"([id*="ad-slot"])",
                                          R"([class*="ad-slot"])",
                                          R"([class*="ad-banner"])",
                                          R"([class*="ad-container"])",
                                          R"([class*="advertisement"])",
                                          R"([aria-label*="Advertisement"])",
                                          "[data-ad-slot]",
                                          "[data-ad-client]"};
    for (const std::string_view word : kFrameHostWords) selectors.push_back(frameSelector(word));
    for (const char* tail : {".adsbygoogle", ".ad-wrapper", ".ad-box", "#ad-banner", "#ad_container"}) {
        selectors.emplace_back(tail);
    }
    std::string joined;
    for (const std::string& selector : selectors) joined += (joined.empty() ? "" : ",") + selector;
    return joined;
}

// A narrower list than hidingSelectors(), with each entry also present there. It picks the nodes
// that the script counts and hides inline.
std::string countingSelectors() {
    std::string joined = R"(ins.adsbygoogle,[id^="google_ads"],[class*="advertisement"],)"
                         R"([aria-label*="Advertisement"],[data-ad-slot])";
    // Takes the first three words by position, so reordering kFrameHostWords changes what is
    // counted.
    for (int word = 0; word < 3; ++word) joined += "," + frameSelector(kFrameHostWords[word]);
    return joined;
}

// A text as a JavaScript string literal (the selectors hold double quotes).
std::string jsString(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        // Quote and backslash are the only characters escaped, so it's becomes 'it\'s'. The text
        // must hold no line break, which would end the literal early.
        if (c == '\'' || c == '\\') literal += '\\';
        literal += c;
    }
    return literal + "'";
}

std::string flag(bool value) { return value ? "true" : "false"; }

std::string styleRules(const PageLook& look) {
    // The filter is written even when it is "none", which then overrides a filter the page set on
    // its root without !important.
    std::string css = "html{filter:" + filterText(look.brightness, look.contrast, look.saturation) +
                      " !important;background-color:#090a0e;}";
    if (look.pixelSharpness) {
        // Of the two values, the browser applies the last one it understands.
        css += "canvas,img{image-rendering:pixelated !important;image-rendering:crisp-edges !important;}";
    }
    if (look.adBlockerEnabled) {
        css += hidingSelectors() +
               "{display:none !important;visibility:hidden !important;height:0 !important;min-height:0 !important;"
               "max-height:0 !important;overflow:hidden !important;pointer-events:none !important;}";
    }
    // Written whatever the look says, because the rule has no effect until the script gives an
    // element the class. Its z-index lies just below the scanline overlay's, so the lines are
    // drawn over the stage.
    css +=
        ".tolvane-focus-stage{position:fixed !important;inset:0 !important;width:100vw !important;"
        "height:100vh !important;max-width:100vw !important;max-height:100vh !important;"
        "z-index:2147483640 !important;background:#000 !important;object-fit:contain !important;"
        "border:none !important;margin:0 !important;padding:0 !important;}";
    return css;
}

}  // namespace

// Joins the factors that differ from neutral: 1.05, 1.0 and 1.1 give "brightness(1.05)
// saturate(1.10)".
std::string filterText(double brightness, double contrast, double saturation) {
    std::string text;
    const auto add = [&text](const char* name, double factor) {
        // A factor this close to 1 would make no visible difference; 1.004, for example, would
        // print as 1.00.
        if (std::fabs(factor - 1.0) <= 0.005) return;
        if (!text.empty()) text += ' ';
        text += std::string(name) + "(" + text::fixedNotation(factor, 2) + ")";
    };
    add("brightness", brightness);
    add("contrast", contrast);
    add("saturate", saturation);
    return text.empty() ? "none" : text;
}

// The order of steps matters. The focus class is taken off everything before the search, so
// elements are measured at their own size and not as the full-window stage. An area must exceed
// 40000, so 200 by 200 does not qualify, and of equal areas the first in the document wins. The
// muted flag is left on the window for the audio hook, which reads it when a context is created
// later.
std::string graphicsAndCleanerScript(const PageLook& look) {
    return "(function(){\n"
           "var root=document.documentElement;\n"
           "var style=document.getElementById('tolvane-browser-enhancer-style');\n"
           "if(!style){style=document.createElement('style');style.id='tolvane-browser-enhancer-style';"
           "(document.head||root).appendChild(style);}\n"
           "style.textContent=" +
           jsString(styleRules(look)) +
           ";\n"
           "var overlay=document.getElementById('tolvane-crt-overlay');\n"
           "if(" +
           flag(look.crtScanlines) +
           "){if(!overlay){overlay=document.createElement('div');overlay.id='tolvane-crt-overlay';"
           "overlay.setAttribute('style','position:fixed;inset:0;pointer-events:none;z-index:2147483645;"
           "background:repeating-linear-gradient(0deg,rgba(0,0,0,0.16) 0px,rgba(0,0,0,0.16) 1px,transparent 1px,"
           "transparent 3px);mix-blend-mode:multiply;');root.appendChild(overlay);}}\n"
           "else if(overlay){overlay.remove();}\n"
           "document.querySelectorAll('.tolvane-focus-stage').forEach(function(e){"
           "e.classList.remove('tolvane-focus-stage');});\n"
           "if(" +
           flag(look.gameFocusMode) +
           "){var best=null,bestArea=40000;\n"
           "document.querySelectorAll('canvas,iframe').forEach(function(e){var r=e.getBoundingClientRect();"
           "var area=r.width*r.height;if(area>bestArea){best=e;bestArea=area;}});\n"
           "if(best){best.classList.add('tolvane-focus-stage');try{best.focus({preventScroll:true});}catch(e){}}}\n"
           "var muted=" +
           flag(look.muteAudio) +
           ";window.__tolvaneMuted=muted;\n"
           "document.querySelectorAll('audio,video').forEach(function(m){m.muted=muted;});\n"
           "if(Array.isArray(window.__tolvaneAudioContexts)){window.__tolvaneAudioContexts.forEach(function(c){"
           "try{if(muted){if(c.state==='running'&&c.suspend){c.suspend().catch(function(){});}}"
           "else if(c.state==='suspended'&&c.resume){c.resume().catch(function(){});}}catch(e){}});}\n"
           "var hidden=0;\n" +
           (look.adBlockerEnabled ? "var nodes=document.querySelectorAll(" + jsString(countingSelectors()) +
                                        ");hidden=nodes.length;nodes.forEach(function(n){"
                                        "n.style.setProperty('display','none','important');});\n"
                                  : std::string()) +
           "return hidden;\n"
           "})();";
}

// At document creation there may be no element to append to yet; add() then returns false and runs
// again on DOMContentLoaded. The id check prevents a second style element, so in a page that
// already has one, its earlier text stays.
std::string hidingRuleScript(std::string_view selector) {
    return "(function(){\n"
           "var css=" +
           jsString(std::string(selector) + "{display:none !important;}") +
           ";\n"
           "function add(){var root=document.head||document.documentElement;if(!root){return false;}\n"
           "if(!document.getElementById('tolvane-hiding-rule')){var style=document.createElement('style');"
           "style.id='tolvane-hiding-rule';style.textContent=css;root.appendChild(style);}return true;}\n"
           "if(!add()){document.addEventListener('DOMContentLoaded',add);}\n"
           "})();";
}

// Wraps the constructors in a Proxy, so static members and subclassing through newTarget keep
// working. The first lines make a second run do nothing, which avoids wrapping the wrapper. With
// 17 contexts held, the oldest is dropped before the next is added, and muting no longer reaches
// it. A failure in the bookkeeping is swallowed, so the page still gets its context.
const std::string_view kAudioHookScript = R"js((function(){
if(window.__tolvaneAudioHooked===true){return;}
window.__tolvaneAudioHooked=true;
window.__tolvaneAudioContexts=[];
['AudioContext','webkitAudioContext'].forEach(function(name){
  var Original=window[name];
  if(typeof Original!=='function'){return;}
  window[name]=new Proxy(Original,{construct:function(target,args,newTarget){
    var context=Reflect.construct(target,args,newTarget);
    try{
      var list=window.__tolvaneAudioContexts;
      if(list.length>16){list.shift();}
      list.push(context);
      if(window.__tolvaneMuted===true&&context.suspend){context.suspend().catch(function(){});}
    }catch(e){}
    return context;
  }});
});
})();)js";

// A canvas takes no focus without a tabindex, so one is added unless the page set its own.
const std::string_view kCanvasFocusScript = R"js((function(){
var canvas=document.querySelector('canvas');
if(!canvas){return;}
if(!canvas.hasAttribute('tabindex')){canvas.setAttribute('tabindex','0');}
try{canvas.focus({preventScroll:true});}catch(e){}
})();)js";

// The frame list is copied into an array because a NodeList cannot be sorted; the sort puts the
// largest area first. A refusal by the browser, such as for want of a user gesture, is ignored.
const std::string_view kFullScreenRequestScript = R"js((function(){
var target=document.querySelector('canvas');
if(!target){
  var frames=Array.prototype.slice.call(document.querySelectorAll('iframe'));
  frames.sort(function(a,b){var ra=a.getBoundingClientRect(),rb=b.getBoundingClientRect();
    return rb.width*rb.height-ra.width*ra.height;});
  target=frames.length>0?frames[0]:document.documentElement;
}
try{
  if(target.requestFullscreen){target.requestFullscreen().catch(function(){});}
  else if(target.webkitRequestFullscreen){target.webkitRequestFullscreen();}
}catch(e){}
})();)js";

}  // namespace tolvane::app::webgames::pagescripts
