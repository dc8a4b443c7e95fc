# Run by cpack on the staging tree before the Debian package is made from it: what debhelper
# would do. The lintian overrides (tags reviewed and meant) go into their place, programs lose
# their symbols and the .comment and .note sections (as dh_strip does), man pages and the
# changelog are compressed with gzip -9n (no name or time stamp, so a rebuild gives the same
# bytes), and every file and folder gets Debian's mode whatever the umask was.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}/usr/bin")
  message(FATAL_ERROR "debian_staging: no usr/bin in the staging tree ${stage}")
endif()

file(MAKE_DIRECTORY "${stage}/usr/share/lintian/overrides")
file(COPY_FILE "${CPACK_VERMATIK_LINTIAN_OVERRIDES}"
  "${stage}/usr/share/lintian/overrides/vermatik")

find_program(strip_program NAMES strip REQUIRED)
find_program(gzip_program NAMES gzip REQUIRED)

file(GLOB programs "${stage}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(
    COMMAND "${strip_program}" --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE man_pages "${stage}/usr/share/man/*.[1-9]")
foreach(page IN LISTS man_pages ITEMS "${stage}/usr/share/doc/vermatik/changelog")
  execute_process(COMMAND "${gzip_program}" -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB_RECURSE entries LIST_DIRECTORIES true "${stage}/usr/*")
foreach(entry IN LISTS entries)
  if(IS_SYMLINK "${entry}")
    continue()
  elseif(IS_DIRECTORY "${entry}")
    file(CHMOD "${entry}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  elseif(entry MATCHES "/usr/bin/[^/]+$")
    file(CHMOD "${entry}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
      GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${entry}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
