# Every header of the project is included as "folder/Name.h", and a target finds it only through
# the include root of the target it belongs to: a folder of the build tree holding, under the
# source folder's name, a link to each header the target lists among its sources. A target gets
# another target's root only by linking it, so an include against the layering fails to build
# instead of waiting for a reviewer. The roots are per target, not per folder: a folder may hold
# a library and a program, or two libraries, that must not see each other's headers (reports/).

# lumo_target_headers(TARGET): TARGET sees the headers among its own sources, and so does whoever
# links it, unless it is a program or a loadable module, which nobody links.
function(lumo_target_headers target)
    get_target_property(folderPath ${target} SOURCE_DIR)
    cmake_path(GET folderPath FILENAME folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    # Where a build tree still holds a link to the whole folder, the links go in its place.
    if(IS_SYMLINK ${root}/${folder})
        file(REMOVE ${root}/${folder})
    endif()

    get_target_property(sources ${target} SOURCES)
    set(links)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.h$")
            continue()
        endif()
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folderPath} NORMALIZE OUTPUT_VARIABLE header)
        cmake_path(IS_PREFIX folderPath ${header} NORMALIZE inFolder)
        if(NOT inFolder)
            message(FATAL_ERROR "${target}: ${source} is not in ${folderPath}")
        endif()
        cmake_path(RELATIVE_PATH header BASE_DIRECTORY ${folderPath} OUTPUT_VARIABLE relative)
        set(link ${root}/${folder}/${relative})
        list(APPEND links ${link})
        if(NOT IS_SYMLINK ${link})
            cmake_path(GET link PARENT_PATH linkFolder)
            file(MAKE_DIRECTORY ${linkFolder})
            file(CREATE_LINK ${header} ${link} SYMBOLIC)
        endif()
    endforeach()
    # A header the target no longer lists is no longer seen.
    file(GLOB_RECURSE existing LIST_DIRECTORIES false ${root}/*)
    foreach(link IN LISTS existing)
        if(NOT link IN_LIST links)
            file(REMOVE ${link})
        endif()
    endforeach()
    file(MAKE_DIRECTORY ${root})

    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    elseif(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
