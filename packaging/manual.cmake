# manual.cmake -- cmake -DPROGRAM=... -DVERSION=... -DSCRIPT=help_to_man.awk -DOUTPUT=relievo.6
# -P manual.cmake: OUTPUT.gz from PROGRAM --help. A step that fails stops the build.
execute_process(COMMAND ${PROGRAM} --help
  COMMAND awk -v version=${VERSION} -f ${SCRIPT}
  OUTPUT_FILE ${OUTPUT}
  RESULTS_VARIABLE results)
if(NOT results STREQUAL "0;0")
  message(FATAL_ERROR "relievo --help | awk gave ${results}")
endif()
execute_process(COMMAND gzip -9nf ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip ${OUTPUT}: ${result}")
endif()
