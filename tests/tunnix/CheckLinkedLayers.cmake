# Checks with nm that the accessor program carries the frame codec but none of the library's
# accessor client: Tunnix answers commands, it never starts an accessor of its own.
# Run as: cmake -DNM=<nm> -DPROGRAM=<Tunnix> -P CheckLinkedLayers.cmake
execute_process(COMMAND ${NM} ${PROGRAM} OUTPUT_VARIABLE symbols ERROR_VARIABLE nm_error
                RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "nm ${PROGRAM} failed (${nm_result}): ${nm_error}")
endif()
# Without the codec's symbols the table says nothing (a stripped program, say), so stop there.
if(NOT symbols MATCHES "brivo8accessor12writeMessage")
  message(FATAL_ERROR "${PROGRAM} shows no frame codec symbols; cannot check what it links")
endif()
foreach(name VOK_LibAccessorLaunch VOK_LibAccessorLaunchWithPrinterInfo VOK_LibAccessorExit
             VOK_LibAccessorRunCommand)
  if(symbols MATCHES "[ \t]${name}(\n|\\.|$)")
    message(FATAL_ERROR "${PROGRAM} links the accessor client: nm shows ${name}")
  endif()
endforeach()
