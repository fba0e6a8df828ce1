# On Windows every program of the build sits in one folder with the DLLs it loads, as the program
# is shipped: Qt's libraries, its windows platform and style plugins, and MinGW's C++ runtime.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

get_target_property(zlv_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(zlv_qt_bin ${zlv_qt_core_dll} DIRECTORY)
get_filename_component(zlv_qt_kit ${zlv_qt_bin} DIRECTORY)
set(ZLV_QT_DLLS Qt6Core Qt6Gui Qt6Widgets Qt6Network)
foreach(dll ${ZLV_QT_DLLS} Qt6Test)
    file(COPY ${zlv_qt_bin}/${dll}.dll DESTINATION ${CMAKE_BINARY_DIR}/bin)
endforeach()
set(ZLV_QT_PLUGINS platforms/qwindows.dll styles/qwindowsvistastyle.dll)
foreach(plugin ${ZLV_QT_PLUGINS})
    get_filename_component(folder ${plugin} DIRECTORY)
    file(COPY ${zlv_qt_kit}/plugins/${plugin} DESTINATION ${CMAKE_BINARY_DIR}/bin/${folder})
endforeach()
set(ZLV_MINGW_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS ${path})
        # winpthread lives with the target's libraries, not the compiler's.
        set(path /usr/${ZLV_MINGW_PREFIX}/lib/${dll})
    endif()
    file(COPY ${path} DESTINATION ${CMAKE_BINARY_DIR}/bin)
    list(APPEND ZLV_MINGW_RUNTIME_DLLS ${path})
endforeach()

# Qt's own Russian texts (the same for every platform) and a qt.conf that finds them and the
# plugins beside the program wherever it is copied.
set(ZLV_QT_TRANSLATIONS qtbase_ru.qm)
foreach(catalogue ${ZLV_QT_TRANSLATIONS})
    file(COPY /usr/share/qt6/translations/${catalogue} DESTINATION ${CMAKE_BINARY_DIR}/bin/translations)
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/bin/qt.conf "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
