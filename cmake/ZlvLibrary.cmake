# Libraries of src/: each one exports only its own folder's headers, through a base folder in the
# build tree that holds one forwarding header per header of the folder, under the folder's include
# prefix ("reports/ReportFraming.h"). A neighbour's header is then reachable only by linking it.

# zlv_export_headers(TARGET PREFIX): the forwarding base of the current source folder.
function(zlv_export_headers target prefix)
    set(base ${CMAKE_BINARY_DIR}/include/${target})
    file(GLOB headers RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    # A forwarder whose header is gone would let a stale include compile.
    file(GLOB existing RELATIVE ${base}/${prefix} ${base}/${prefix}/*.h)
    foreach(header ${existing})
        if(NOT header IN_LIST headers)
            file(REMOVE ${base}/${prefix}/${header})
        endif()
    endforeach()
    foreach(header ${headers})
        file(CONFIGURE OUTPUT ${base}/${prefix}/${header}
             CONTENT "#include \"${CMAKE_CURRENT_SOURCE_DIR}/${header}\"\n" @ONLY)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${base}>)
    else()
        target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${base}>)
    endif()
endfunction()

# zlv_library(TARGET PREFIX [EXTRA_SOURCES...]): a static library of the current folder's .cpp, .h
# and .ui files (subfolders are libraries of their own), exporting the folder's headers.
function(zlv_library target prefix)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.ui)
    add_library(${target} STATIC ${sources} ${ARGN})
    zlv_export_headers(${target} ${prefix})
endfunction()
