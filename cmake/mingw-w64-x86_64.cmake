# Cross-build for 64-bit Windows with Debian's MinGW-w64 (the -posix compilers, which have std::thread).
# Programs run under Wine, which CTest and gtest_discover_tests call through the emulator setting.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZLV_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZLV_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZLV_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZLV_MINGW_PREFIX}-windres)

# The Qt kit (scripts/build-qt-windows.sh) and the SQLite kit (scripts/build-sqlite-windows.sh) for
# Windows are searched as further roots.
set(CMAKE_FIND_ROOT_PATH /usr/${ZLV_MINGW_PREFIX} ${ZLV_QT_WINDOWS_KIT} ${ZLV_SQLITE_WINDOWS_KIT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
