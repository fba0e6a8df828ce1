# On Windows every program of the build sits in one folder with the files it loads, as the program
# is shipped: Qt's libraries, its windows platform and style plugins, MinGW's C++ runtime, Qt's
# Russian texts and a qt.conf that finds them wherever the folder is copied. What the program
# itself loads is listed in bin/program-runtime.txt, which scripts/package-windows.sh ships.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(bin ${CMAKE_BINARY_DIR}/bin)

get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
get_filename_component(qt_kit ${qt_bin} DIRECTORY)

# Source and place (relative to bin/) of each file the program loads.
set(runtime)
foreach(dll Qt6Core Qt6Gui Qt6Widgets Qt6Network)
    list(APPEND runtime ${qt_bin}/${dll}.dll ${dll}.dll)
endforeach()
foreach(plugin platforms/qwindows.dll styles/qwindowsvistastyle.dll)
    list(APPEND runtime ${qt_kit}/plugins/${plugin} ${plugin})
endforeach()
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS ${path})
        # winpthread lives with the target's libraries, not the compiler's.
        set(path /usr/${ZLV_MINGW_PREFIX}/lib/${dll})
    endif()
    list(APPEND runtime ${path} ${dll})
endforeach()
list(APPEND runtime /usr/share/qt6/translations/qtbase_ru.qm translations/qtbase_ru.qm)

file(WRITE ${bin}/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
set(manifest "qt.conf\n")
while(runtime)
    list(POP_FRONT runtime source place)
    get_filename_component(folder ${bin}/${place} DIRECTORY)
    file(COPY ${source} DESTINATION ${folder})
    string(APPEND manifest "${place}\n")
endwhile()
file(WRITE ${bin}/program-runtime.txt ${manifest})
# The tests' own library.
file(COPY ${qt_bin}/Qt6Test.dll DESTINATION ${bin})

# zlv_draw_png(SIZE OUTPUT): the program's icon drawn as a SIZE×SIZE PNG at build time (Qt for
# Windows here draws no SVG, and the executable's icon is made of such pictures).
find_program(ZLV_RSVG_CONVERT rsvg-convert REQUIRED NO_CMAKE_FIND_ROOT_PATH)
function(zlv_draw_png size output)
    set(svg ${PROJECT_SOURCE_DIR}/src/gui/resources/zlv-analyser.svg)
    add_custom_command(OUTPUT ${output} COMMAND ${ZLV_RSVG_CONVERT} -w ${size} -h ${size} -o ${output} ${svg}
                       DEPENDS ${svg} VERBATIM)
endfunction()
