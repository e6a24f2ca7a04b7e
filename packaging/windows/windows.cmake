# Windows: the icon and version resource of the executables, the Qt plugins, Qt's Chinese
# translation, the licences and every DLL they need installed next to them, and the two
# packages CPack makes of that folder: an NSIS installer (NSIS.template.in beside this file)
# and a portable zip.

set(VALDORIA_WINDOWS_ICON "${CMAKE_CURRENT_LIST_DIR}/valdoria.ico")
# What Explorer's file properties show, in the program's language.
set(VALDORIA_RC_COMPANY "Valdoria开发组")
set(VALDORIA_RC_PRODUCT "Valdoria软件V2.0")
foreach(target IN ITEMS valdoria valdoria-calc)
  if(TARGET ${target})
    set(VALDORIA_RC_NAME ${target})
    if(target STREQUAL "valdoria")
      set(VALDORIA_RC_DESCRIPTION "Valdoria安全阀计算软件")
    else()
      set(VALDORIA_RC_DESCRIPTION "Valdoria安全阀计算软件（命令行）")
    endif()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/valdoria.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/windows/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/${target}.rc)
  endif()
endforeach()

# The licence: the project's own, with a Chinese preface naming the parts of others that come
# with it and their licences (the full texts in licenses/). The installer's licence page shows
# it; it is installed as LICENSE.txt. UTF-8 with a byte-order mark, which Notepad and the
# installer read as such.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _valdoria_license)
# Each paragraph one line: the licence page and Notepad wrap it to their width, where the
# file's own line breaks wrapped it a second time, raggedly.
string(REGEX REPLACE "([^\n])\n([^\n])" "\\1 \\2" _valdoria_license "${_valdoria_license}")
file(READ "${CMAKE_CURRENT_LIST_DIR}/license-preface.txt" _valdoria_preface)
string(ASCII 239 187 191 _valdoria_bom)
set(VALDORIA_LICENSE_TXT "${CMAKE_CURRENT_BINARY_DIR}/windows/LICENSE.txt")
file(WRITE "${VALDORIA_LICENSE_TXT}" "${_valdoria_bom}${_valdoria_preface}\n${_valdoria_license}")
install(FILES "${VALDORIA_LICENSE_TXT}" DESTINATION .)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME GPL-3.txt)
# The other parts' copyright notices and licences, as Debian records them for the packages the
# DLLs are built from or taken out of.
foreach(part IN ITEMS libzip4 libz-mingw-w64 mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime)
  if(EXISTS /usr/share/doc/${part}/copyright)
    install(FILES /usr/share/doc/${part}/copyright DESTINATION licenses RENAME ${part}.txt)
  endif()
endforeach()

# Qt's own texts (the context menu of a text box, the file dialog) in Chinese: the host's
# translation of the same Qt version, which is the same file on every platform. The program
# loads it from translations/ beside itself.
find_file(VALDORIA_QTBASE_ZH_CN qtbase_zh_CN.qm
          PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VALDORIA_QTBASE_ZH_CN)
  message(FATAL_ERROR "qtbase_zh_CN.qm not found: install qt6-translations-l10n")
endif()
install(FILES "${VALDORIA_QTBASE_ZH_CN}" DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)

if(TARGET valdoria)
  # Qt looks for its plugins in sub-folders of the program's folder. valdoria-calc draws PDF
  # statements on the offscreen platform.
  install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
          RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms
          LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
  if(TARGET Qt6::QWindowsVistaStylePlugin)
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin
            RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}/styles
            LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
  endif()
endif()

# Where the DLLs come from: the cross-built libraries' prefixes, the MinGW sysroot and the
# compiler's own runtime (libstdc++, libgcc).
set(_valdoria_dll_dirs "")
foreach(root IN LISTS CMAKE_FIND_ROOT_PATH)
  list(APPEND _valdoria_dll_dirs "${root}/bin" "${root}/lib")
endforeach()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _valdoria_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
if(IS_ABSOLUTE "${_valdoria_libstdcxx}")
  get_filename_component(_valdoria_gcc_dir "${_valdoria_libstdcxx}" DIRECTORY)
  list(APPEND _valdoria_dll_dirs "${_valdoria_gcc_dir}")
endif()
if(NOT CMAKE_OBJDUMP)
  find_program(CMAKE_OBJDUMP NAMES x86_64-w64-mingw32-objdump objdump)
endif()

set(_valdoria_deployed "")
foreach(target IN ITEMS valdoria valdoria-calc)
  if(TARGET ${target})
    list(APPEND _valdoria_deployed "${target}.exe")
  endif()
endforeach()
# valdoria-calc's PDF writer, loaded from its folder; Qt GUI and what it needs come with it.
if(TARGET valdoria-pdf)
  list(APPEND _valdoria_deployed "valdoria-pdf.dll")
endif()
if(TARGET valdoria)
  list(APPEND _valdoria_deployed "platforms/qwindows.dll" "platforms/qoffscreen.dll")
  if(TARGET Qt6::QWindowsVistaStylePlugin)
    list(APPEND _valdoria_deployed "styles/qwindowsvistastyle.dll")
  endif()
endif()
install(CODE "
  include(\"${PROJECT_SOURCE_DIR}/cmake/WindowsRuntimeDlls.cmake\")
  set(_dest \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  set(_files \"\")
  foreach(_file IN ITEMS ${_valdoria_deployed})
    list(APPEND _files \"\${_dest}/\${_file}\")
  endforeach()
  valdoria_copy_runtime_dlls(\"${CMAKE_OBJDUMP}\" \"${CMAKE_STRIP}\" \"\${_files}\" \"${_valdoria_dll_dirs}\" \"\${_dest}\")
")

set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_NAME Valdoria)
set(CPACK_PACKAGE_FILE_NAME "Valdoria-${PROJECT_VERSION}-win64")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Valdoria")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Valdoria")
set(CPACK_NSIS_PACKAGE_NAME "Valdoria软件V2.0")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON "${VALDORIA_WINDOWS_ICON}")
set(CPACK_NSIS_MUI_UNIICON "${VALDORIA_WINDOWS_ICON}")
# The installer's script (NSIS.template.in) and the licence its licence page shows.
set(CPACK_MODULE_PATH "${CMAKE_CURRENT_LIST_DIR}")
set(CPACK_VALDORIA_NSIS_LICENSE "${VALDORIA_LICENSE_TXT}")
set(CPACK_PACKAGE_VENDOR "${VALDORIA_RC_COMPANY}")
# A 64-bit installer for a 64-bit program (it runs where the program runs, with no 32-bit
# layer), Unicode so that the Chinese names above show as written.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The installer is named ...-setup.exe; the zip keeps the plain name.
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_BINARY_DIR}/windows/cpack-options.cmake")
file(WRITE "${CPACK_PROJECT_CONFIG_FILE}" "
if(CPACK_GENERATOR STREQUAL \"NSIS\")
  set(CPACK_PACKAGE_FILE_NAME \"Valdoria-${PROJECT_VERSION}-win64-setup\")
endif()
")
