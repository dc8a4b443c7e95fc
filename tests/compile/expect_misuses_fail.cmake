# cmake -DCOMPILER=... -DROOT=<source tree> -DSOURCE=<file> -DMISUSES=<n> -P this file
# SOURCE as it stands must compile; with -DMISUSE=1..n each must not.
set(command ${COMPILER} -std=c++20 -fsyntax-only -I${ROOT} ${SOURCE})
execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${SOURCE} does not compile as it stands:\n${errors}")
endif()
foreach(misuse RANGE 1 ${MISUSES})
  execute_process(COMMAND ${command} -DMISUSE=${misuse} RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    message(SEND_ERROR "MISUSE=${misuse} of ${SOURCE} compiles")
  endif()
endforeach()
