# cmake -DROOT=FOLDER -P CheckIncludes.cmake: refuses every include, in the sources of the source
# folders under ROOT, that climbs out of the folder of the file ("../x/y.h") or names a path of
# its own ("./y.h", "/usr/..."). Such an include finds the header beside the file without any
# include root, so the layering the build keeps would not see it. Every header is included as
# "folder/Name.h", through the include roots of the targets a source's target links.

if(NOT ROOT)
    message(FATAL_ERROR "usage: cmake -DROOT=FOLDER -P CheckIncludes.cmake")
endif()

file(GLOB folders LIST_DIRECTORIES true ${ROOT}/*)
set(refused)
foreach(folder IN LISTS folders)
    # Build trees hold generated files, and the sources they were made from are checked here.
    if(NOT IS_DIRECTORY ${folder} OR EXISTS ${folder}/CMakeCache.txt)
        continue()
    endif()
    file(GLOB_RECURSE sources ${folder}/*.h ${folder}/*.cpp ${folder}/*.h.in)
    foreach(source IN LISTS sources)
        file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
        foreach(include IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" path
                "${include}")
            if(path MATCHES "(^|/)\\.\\.?(/|$)" OR path MATCHES "^/")
                file(RELATIVE_PATH shown ${ROOT} ${source})
                list(APPEND refused "${shown}: #include \"${path}\"")
            endif()
        endforeach()
    endforeach()
endforeach()

if(refused)
    list(JOIN refused "\n" lines)
    message(FATAL_ERROR "Includes that climb out of their folder (include \"folder/Name.h\" "
                        "instead):\n${lines}")
endif()
