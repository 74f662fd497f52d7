# Writes the Debian package's changelog from the releases that the software-centre metadata
# lists, newest first, compressed as Debian requires (gzip -9n: no name, no time, so the same
# metadata gives the same bytes).
# Usage: cmake -DMETAINFO=FILE -DMAINTAINER="Name <e-mail>" -DOUTPUT=changelog.gz -P changelog.cmake
foreach(variable METAINFO MAINTAINER OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "changelog.cmake: ${variable} is not set")
  endif()
endforeach()
file(READ "${METAINFO}" metainfo)
string(REGEX MATCHALL "<release version=\"[^\"]+\" date=\"[0-9-]+\"" releases "${metainfo}")
if(NOT releases)
  message(FATAL_ERROR "changelog.cmake: ${METAINFO} lists no release")
endif()
set(text "")
foreach(release IN LISTS releases)
  string(REGEX REPLACE ".*version=\"([^\"]+)\" date=\"([0-9-]+)\"" "\\1;\\2" fields "${release}")
  list(GET fields 0 version)
  list(GET fields 1 day)
  # The day's date as Debian writes it (RFC 5322), in English whatever the builder's locale.
  execute_process(COMMAND env LC_ALL=C date -u -R -d "${day} 00:00:00 UTC"
                  OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(text)
    string(APPEND text "\n")
  endif()
  string(APPEND text "zelvane (${version}) unstable; urgency=medium\n\n"
                     "  * Release ${version}.\n\n -- ${MAINTAINER}  ${date}\n")
endforeach()
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
file(WRITE "${output_dir}/changelog" "${text}")
execute_process(COMMAND gzip -9nf "${output_dir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
if(NOT "${output_dir}/changelog.gz" STREQUAL "${OUTPUT}")
  file(RENAME "${output_dir}/changelog.gz" "${OUTPUT}")
endif()
