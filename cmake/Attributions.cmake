# The open-source notices of the about page, worked out when the build is configured from what a program links:
# each third-party library among its link items (and those of the project's own libraries it links, transitively)
# becomes one notice, with its SPDX licence and the shared objects it is loaded from. A library the table below
# does not know stops the configuration, so nothing ships without its notice. The typefaces the interface draws
# with are credited too.

# Link item; shown name; SPDX licence; what it does here; shared-object name prefixes ("," between them).
set(_tolvane_attribution_table
  "Qt6|Qt 6|LGPL-3.0-only|The windows, the QML interface, charts, networking and D-Bus, linked dynamically.|libQt6"
  "PkgConfig::TOLVANE_SDL2|SDL2|Zlib|Game controllers and the sound of the emulation layer.|libSDL2"
  "PkgConfig::TOLVANE_XCB|XCB (with EWMH, X-Resource and RandR)|MIT|Game windows, cinema full screen and display modes on X11.|libxcb"
  "PkgConfig::TOLVANE_HEIF|libheif|LGPL-3.0-or-later|HEIC and HEIF custom covers.|libheif"
  "PkgConfig::TOLVANE_LIBSECRET|libsecret and GLib|LGPL-2.1-or-later|The profile ledger's key in the desktop keyring.|libsecret,libgio,libgobject,libglib"
  "ICU::uc|ICU|Unicode-DFS-2016|Unicode normalisation and case mapping of names.|libicuuc"
  "OpenSSL::Crypto|OpenSSL|Apache-2.0|Digests and signatures of the profile ledger and of downloads.|libcrypto"
  "PkgConfig::TOLVANE_AVAHI|Avahi client|LGPL-2.1-or-later|Announces the companion bridge on the local network.|libavahi-client,libavahi-common"
  "PkgConfig::PLIST|libplist|LGPL-2.1-or-later|Property lists of imported Mac applications.|libplist"
  "PkgConfig::TOLVANE_PSL|libpsl|MIT|Tells web sites apart by their registrable domain for content blocking.|libpsl")
# Runtime libraries of the toolchain, named without a target, need no notice.
set(_tolvane_runtime_libraries dl m rt pthread Threads::Threads)

set(_tolvane_attribution_fonts
  "Inter|OFL-1.1|The interface typeface (Debian package fonts-inter)."
  "Material Icons|Apache-2.0|The interface symbols (Debian package fonts-material-design-icons-iconfont).")

# The third-party link items of `target` and of the project's own libraries it links, transitively. Imported
# targets are not entered: what they link is theirs to credit, and the program does not load it itself.
function(_tolvane_third_party_links target out)
  set(seen "")
  set(found "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending item)
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    # Link items recorded from another folder carry directory markers; generator expressions wrap what they link.
    if(item MATCHES "^::@" OR item MATCHES "^-" OR item IN_LIST _tolvane_runtime_libraries)
      continue()
    endif()
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    string(REGEX REPLACE "^\\$<TARGET_NAME_IF_EXISTS:(.*)>$" "\\1" item "${item}")
    if(item MATCHES "^\\$<")
      message(FATAL_ERROR "${target} links through ${item}, which cmake/Attributions.cmake cannot read")
    endif()
    if(NOT TARGET ${item})
      if(NOT item STREQUAL "")
        list(APPEND found ${item})
      endif()
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    if(imported)
      list(APPEND found ${item})
      continue()
    endif()
    get_target_property(real ${item} ALIASED_TARGET)
    if(real)
      list(APPEND pending ${real})
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND pending ${links})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(_tolvane_cxx_text value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# One notice as a C++ initialiser: {name, licence, detail, {shared-object prefixes}}.
function(_tolvane_notice_row name licence detail sonames out)
  _tolvane_cxx_text("${name}" name)
  _tolvane_cxx_text("${licence}" licence)
  _tolvane_cxx_text("${detail}" detail)
  set(prefixes "")
  foreach(prefix ${sonames})
    _tolvane_cxx_text("${prefix}" prefix)
    list(APPEND prefixes ${prefix})
  endforeach()
  list(JOIN prefixes ", " prefixes)
  set(${out} "        {${name}, ${licence}, ${detail}, {${prefixes}}},\n" PARENT_SCOPE)
endfunction()

# Writes `output`, a C++ source defining tolvane::app::about::linkedAttributions() and attributedFonts(), from what
# `target` links. Call it once every link of the program is declared.
function(tolvane_write_attributions target output)
  _tolvane_third_party_links(${target} links)
  set(keys "")
  foreach(item ${links})
    if(item MATCHES "^Qt6::")
      list(APPEND keys Qt6)
    else()
      list(APPEND keys ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES keys)
  set(rows "")
  # The table's order, so the page and the notice read the same on every configuration.
  foreach(entry ${_tolvane_attribution_table})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 key)
    if(NOT key IN_LIST keys)
      continue()
    endif()
    list(REMOVE_ITEM keys ${key})
    list(GET fields 1 name)
    list(GET fields 2 licence)
    list(GET fields 3 detail)
    list(GET fields 4 sonames)
    string(REPLACE "," ";" sonames "${sonames}")
    _tolvane_notice_row("${name}" "${licence}" "${detail}" "${sonames}" row)
    string(APPEND rows "${row}")
  endforeach()
  if(keys)
    message(FATAL_ERROR "${target} links ${keys} without an open-source notice: add it to cmake/Attributions.cmake")
  endif()
  set(fonts "")
  foreach(entry ${_tolvane_attribution_fonts})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 name)
    list(GET fields 1 licence)
    list(GET fields 2 detail)
    _tolvane_notice_row("${name}" "${licence}" "${detail}" "" row)
    string(APPEND fonts "${row}")
  endforeach()
  file(CONFIGURE OUTPUT ${output} CONTENT "// Written by cmake/Attributions.cmake from what @target@ links.
#include \"app/about/Attributions.h\"

namespace tolvane::app::about {

const std::vector<Attribution>& linkedAttributions() {
    static const std::vector<Attribution> rows = {
@rows@    };
    return rows;
}

const std::vector<Attribution>& attributedFonts() {
    static const std::vector<Attribution> rows = {
@fonts@    };
    return rows;
}

}  // namespace tolvane::app::about
" @ONLY)
endfunction()
