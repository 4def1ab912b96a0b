# Run by cpack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS).
#
# CPack declares as Installed-Size the sizes of the staged files with symbolic links followed, so the
# two links in bin/ counted both programs twice. This sets the field as dpkg-gencontrol does: each
# file's size in KiB rounded up, one KiB for every directory and link.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(work "${package}.d")
    file(REMOVE_RECURSE "${work}")
    execute_process(COMMAND ${CPACK_TAMRA_DPKG_DEB} -R "${package}" "${work}" COMMAND_ERROR_IS_FATAL ANY)

    file(GLOB_RECURSE entries LIST_DIRECTORIES true "${work}/*")
    set(kib 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^${work}/DEBIAN(/|$)")
            continue()
        endif()
        if(IS_SYMLINK "${entry}" OR IS_DIRECTORY "${entry}")
            math(EXPR kib "${kib} + 1")
        else()
            file(SIZE "${entry}" size)
            math(EXPR kib "${kib} + (${size} + 1023) / 1024")
        endif()
    endforeach()

    file(READ "${work}/DEBIAN/control" control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+" "\nInstalled-Size: ${kib}" control "${control}")
    file(WRITE "${work}/DEBIAN/control" "${control}")
    execute_process(COMMAND ${CPACK_TAMRA_DPKG_DEB} --root-owner-group -Zgzip -b "${work}" "${package}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${work}")
    message(STATUS "Installed-Size of ${package}: ${kib} KiB")
endforeach()
