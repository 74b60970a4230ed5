# The browser build's program and page: varn.js/varn.wasm with the assets packed in varn.data, and
# the static site around them in ${VARN_WEB_SITE} (build/web), ready for any web server.
set(VARN_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Folder the site is assembled in")
set(dejavu /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS "${dejavu}/${font}")
    message(FATAL_ERROR "${dejavu}/${font} is missing: scripts/install-deps installs fonts-dejavu-core")
  endif()
endforeach()

target_link_options(varn PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString']
  -sEXPORTED_FUNCTIONS=['_main','_malloc','_free']
  # SDL's audio needs two JavaScript helpers, which this Emscripten leaves out otherwise; named in a
  # file, as their names start with a dollar that make and the shell would take for their own.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/varn/assets"
  "SHELL:--preload-file ${dejavu}/DejaVuSans.ttf@${dejavu}/DejaVuSans.ttf"
  "SHELL:--preload-file ${dejavu}/DejaVuSans-Bold.ttf@${dejavu}/DejaVuSans-Bold.ttf")
set_target_properties(varn PROPERTIES SUFFIX ".js"
  LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/library-funcs.json")

# The page, manifest, service worker and icons beside the program; the service worker's cache is
# named after the build's own files, so a new build replaces the old one on the phone.
add_custom_target(web_site ALL
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-site "${VARN_WEB_SITE}" "$<TARGET_FILE_DIR:varn>"
  DEPENDS varn
  COMMENT "Assembling the site in ${VARN_WEB_SITE}"
  VERBATIM)
