# Every source folder's headers are included as "folder/Name.h", and a target finds them only
# through the folder's own include root: a folder of the build tree holding nothing but a link,
# named after the folder, to the source folder. A target gets a folder's root only by linking a
# library of that folder (or by being one), so an include against the layering fails to build
# instead of waiting for a reviewer.

# lumo_folder_include_root(OUT FOLDER): the include root of the source folder FOLDER (a name in
# the project's top folder), made on first use.
function(lumo_folder_include_root out folder)
    set(root ${PROJECT_BINARY_DIR}/include/${folder})
    if(NOT IS_SYMLINK ${root}/${folder})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# lumo_folder_headers(TARGET): TARGET sees the headers of the folder it is built in, and so does
# whoever links it, unless it is a program or a loadable module, which nobody links.
function(lumo_folder_headers target)
    cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME folder)
    lumo_folder_include_root(root ${folder})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    elseif(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
        target_include_directories(${target} PRIVATE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()
