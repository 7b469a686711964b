# cmake -DUCI=path/to/dorvalex-uci -DEXPECTED=bench-signature.txt [-DMODE=master] -P check_bench_signature.cmake
# Runs the bench at the depth the file names and compares its signature and node count with
# the file's "Bench:" line: a change of the engine's results that nobody meant fails here.
file(STRINGS "${EXPECTED}" depth_line REGEX "^depth [0-9]+$")
file(STRINGS "${EXPECTED}" expected REGEX "^Bench: [0-9a-f]+ [0-9]+$")
if(NOT depth_line OR NOT expected)
    message(FATAL_ERROR "${EXPECTED} needs a line \"depth N\" and a line \"Bench: SIGNATURE NODES\"")
endif()
string(REGEX REPLACE "^depth " "" depth "${depth_line}")

# MODE=master: the "Maître" search's bench ("dorvalex-uci bench master DEPTH").
set(command bench ${MODE} ${depth})
string(REPLACE ";" " " command_text "${command}")
execute_process(COMMAND "${UCI}" ${command} OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "dorvalex-uci ${command_text} failed (${status}):\n${output}")
endif()
string(REGEX MATCH "Nodes searched *: ([0-9]+)" _ "${output}")
set(nodes "${CMAKE_MATCH_1}")
string(REGEX MATCH "Signature *: ([0-9a-f]+)" _ "${output}")
set(signature "${CMAKE_MATCH_1}")
if(nodes STREQUAL "" OR signature STREQUAL "")
    message(FATAL_ERROR "no signature in the output of dorvalex-uci ${command_text}:\n${output}")
endif()

set(actual "Bench: ${signature} ${nodes}")
if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "dorvalex-uci ${command_text} gives\n  ${actual}\nwhere ${EXPECTED} has\n"
        "  ${expected}\n"
        "The engine's results changed. If that is not meant, find the change that did it. If it is "
        "meant (a new evaluation term, another move order...), replace that line of the file with the "
        "one above, and quote the new full bench line in the commit: \"Bench: SIGNATURE NODES\" from "
        "the Signature and Nodes searched lines of \"dorvalex-uci bench\".\n${output}")
endif()
message(STATUS "${actual} at depth ${depth}, as expected")
