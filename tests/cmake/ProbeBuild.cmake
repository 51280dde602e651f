# Configures the layer probe in one mode and builds one of its targets, printing
# what both said: the test reads the compiler's refusal from it.
# -DSOURCE=<layer-probe> -DWORK=<scratch folder> -DROOT=<project> -DGENERATOR=...
# -DPREFIX_PATH=... -DMODE=<PROBE_LAYERS> -DTARGET=<target to build>
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DPRELVANE_ROOT=${ROOT}
                        -DPROBE_LAYERS=${MODE} -DCMAKE_PREFIX_PATH=${PREFIX_PATH}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the probe failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target ${TARGET}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(REMOVE_RECURSE ${WORK})
message("${out}")
if(rc EQUAL 0)
  message(FATAL_ERROR "${TARGET} built")
endif()
