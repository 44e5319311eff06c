# The guide's wiring table is the pin map's: docs/bridge.md holds, line for
# line, what `zembrit-bridge-sim --wiring` makes from firmware/bridge_pins.h.
# cmake -DSIM=<zembrit-bridge-sim> -DGUIDE=<docs/bridge.md> -P guide_wiring.cmake
execute_process(COMMAND ${SIM} --wiring OUTPUT_VARIABLE table RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SIM} --wiring failed")
endif()
file(READ ${GUIDE} guide)
string(FIND "${guide}" "${table}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${GUIDE} does not hold the wiring table of the pin map; it should read:\n${table}")
endif()
