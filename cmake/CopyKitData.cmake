# cmake -DFROM=DIR -DTO=DIR -P CopyKitData.cmake: copies the data kit's output (the data
# files and folders, not the programs) from one program folder to another.
if(NOT IS_DIRECTORY "${FROM}")
  message(FATAL_ERROR "no program folder at ${FROM}: build that tree first")
endif()
file(GLOB entries RELATIVE "${FROM}" "${FROM}/*")
foreach(entry ${entries})
  set(path "${FROM}/${entry}")
  if(IS_DIRECTORY "${path}")
    file(COPY "${path}" DESTINATION "${TO}")
  elseif(entry MATCHES "\\.([Qq][Vv][Ll]|CUR|ANI|AVI)$")
    file(COPY "${path}" DESTINATION "${TO}")
  endif()
endforeach()
