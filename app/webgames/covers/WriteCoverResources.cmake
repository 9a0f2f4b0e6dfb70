# Lists every JPEG of FOLDER in the resource file QRC under the "WebGameCovers" prefix, by its file name.
file(GLOB covers RELATIVE ${FOLDER} ${FOLDER}/*.jpg)
list(SORT covers)
set(text "<RCC>\n  <qresource prefix=\"/WebGameCovers\">\n")
foreach(cover IN LISTS covers)
  string(APPEND text "    <file alias=\"${cover}\">${FOLDER}/${cover}</file>\n")
endforeach()
string(APPEND text "  </qresource>\n</RCC>\n")
file(WRITE ${QRC} "${text}")
