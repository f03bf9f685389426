# Fails when a translation is not complete: lupdate, run over the program's sources into a copy
# of the .ts file, finds a text that is new or changed and not yet translated ("unfinished"), or
# one the sources no longer hold ("obsolete", "vanished"). Run as
#   cmake -DLUPDATE=... -DSOURCES=list-file -DTS=file.ts -DWORK=folder -P CheckTranslations.cmake
get_filename_component(name "${TS}" NAME)
file(MAKE_DIRECTORY "${WORK}")
set(copy "${WORK}/${name}")
configure_file("${TS}" "${copy}" COPYONLY)
execute_process(COMMAND "${LUPDATE}" -locations none -no-ui-lines -silent "@${SOURCES}"
        -ts "${copy}"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed (${status}):\n${output}")
endif()
file(STRINGS "${copy}" open_lines REGEX "type=\"(unfinished|obsolete|vanished)\"")
file(STRINGS "${copy}" lines)
set(problems "")
set(source "")
foreach(line IN LISTS lines)
    if(line MATCHES "<source>(.*)</source>")
        set(source "${CMAKE_MATCH_1}")
    elseif(line MATCHES "<source>(.*)")
        set(source "${CMAKE_MATCH_1} ...")
    elseif(line MATCHES "type=\"(unfinished|obsolete|vanished)\"")
        string(APPEND problems "  ${CMAKE_MATCH_1}: ${source}\n")
    endif()
endforeach()
if(open_lines)
    message(FATAL_ERROR "${name} is not complete; build the target update_translations, "
        "translate the texts marked unfinished and remove those no longer used:\n${problems}")
endif()
message(STATUS "${name}: every text is translated")
