# The local help, installation layout and Debian package.
#
# The program finds its help in the folder "html" beside its executable, so the build tree gets a copy
# next to ${CMAKE_BINARY_DIR}/tamra, and the installed program lives in a folder of its own with the help
# beside it and a link in the bin folder.

include(GNUInstallDirs)

set(TAMRA_HELP_SOURCE ${PROJECT_SOURCE_DIR}/html)
set(TAMRA_HELP_BUILD ${CMAKE_BINARY_DIR}/html)
file(GLOB_RECURSE TAMRA_HELP_FILES CONFIGURE_DEPENDS ${TAMRA_HELP_SOURCE}/*)

# Copied afresh whenever a help file changes, so that removed pages do not linger in the build tree.
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/html.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TAMRA_HELP_BUILD}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TAMRA_HELP_SOURCE} ${TAMRA_HELP_BUILD}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/html.stamp
    DEPENDS ${TAMRA_HELP_FILES}
    COMMENT "Copying the local help beside the program"
    VERBATIM)
add_custom_target(tamra_help DEPENDS ${CMAKE_BINARY_DIR}/html.stamp)
add_dependencies(tamra tamra_help)

# Installed layout: <prefix>/lib/tamra/{tamra,html/}, <prefix>/bin/tamra -> ../lib/tamra/tamra.
set(TAMRA_PROGRAM_DIR ${CMAKE_INSTALL_LIBDIR}/tamra)
install(TARGETS tamra tamra-cli RUNTIME DESTINATION ${TAMRA_PROGRAM_DIR})
install(DIRECTORY ${TAMRA_HELP_SOURCE}/ DESTINATION ${TAMRA_PROGRAM_DIR}/html)

# A relative link, so the package and a staged install work under any prefix. The running program
# resolves it, so it still finds the help beside its real location.
file(RELATIVE_PATH TAMRA_LINK_TARGET /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${TAMRA_PROGRAM_DIR}/tamra)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-link)
file(CREATE_LINK ${TAMRA_LINK_TARGET} ${CMAKE_BINARY_DIR}/install-link/tamra SYMBOLIC)
file(CREATE_LINK ${TAMRA_LINK_TARGET}-cli ${CMAKE_BINARY_DIR}/install-link/tamra-cli SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-link/tamra ${CMAKE_BINARY_DIR}/install-link/tamra-cli
        DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/data/tamra.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Where bash-completion loads a command's completion from when the command is first completed.
install(FILES ${PROJECT_SOURCE_DIR}/data/completion/tamra-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/data/icons/hicolor/scalable/apps/tamra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/tamra.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME com.brevadi.tamra.metainfo.xml)

# The documents Debian asks of every package: the copyright as it is, the change log and the manual
# pages compressed with gzip -9n (no name or time stamp, so a rebuild gives the same bytes).
find_program(TAMRA_GZIP gzip REQUIRED)
set(TAMRA_DOC_BUILD ${CMAKE_BINARY_DIR}/doc)
set(TAMRA_COMPRESSED_DOCS)
foreach(source changelog man/tamra.1 man/tamra-cli.1)
    get_filename_component(name ${source} NAME)
    add_custom_command(
        OUTPUT ${TAMRA_DOC_BUILD}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TAMRA_DOC_BUILD}
        COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${source} ${TAMRA_DOC_BUILD}/${name}
        COMMAND ${TAMRA_GZIP} -9nf ${TAMRA_DOC_BUILD}/${name}
        DEPENDS ${PROJECT_SOURCE_DIR}/data/${source}
        VERBATIM)
    list(APPEND TAMRA_COMPRESSED_DOCS ${TAMRA_DOC_BUILD}/${name}.gz)
endforeach()
add_custom_target(tamra_docs ALL DEPENDS ${TAMRA_COMPRESSED_DOCS})
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${TAMRA_DOC_BUILD}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tamra)
install(FILES ${TAMRA_DOC_BUILD}/tamra.1.gz ${TAMRA_DOC_BUILD}/tamra-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian package: cpack -G DEB in a build configured with TAMRA_TESTS=OFF (build/release, which ./run
# makes), so that making the package does not build the tests first.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamra)
set(CPACK_PACKAGE_VENDOR "Brevadi Software")
set(CPACK_PACKAGE_CONTACT "Brevadi Software <support@brevadi.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lottery combinations from a neural network's prediction")
set(CPACK_PACKAGE_DESCRIPTION
    "Tamra Combinations keeps lottery systems with their history of past draws,
trains a neural network on that history, ranks every number by its predicted
chance of being drawn next and builds the list of combinations to play:
weighted pseudo-random, most probable, last-time probable and picked by hand.
Entering the winning numbers scores the whole list.")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.brevadi.com/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brevadi Software <support@brevadi.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.brevadi.com/")
# The libraries come from dpkg-shlibdeps; what the program loads at run time or only draws with is
# listed by hand: the Qt platform plugins (only recommended by Qt's GUI library), Qt's SQLite driver (a
# plugin the ledger of played rounds loads by name) and the fonts.
find_program(TAMRA_DPKG_SHLIBDEPS dpkg-shlibdeps)
set(TAMRA_RUNTIME_DEPENDS "qt6-qpa-plugins, libqt6sql6-sqlite, fonts-dejavu-core")
if(TAMRA_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TAMRA_RUNTIME_DEPENDS}")
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt6widgets6, libqt6gui6, libqt6network6, libqt6sql6, libqt6charts6, libqt6core6, libfann2, \
libcanberra0, ${TAMRA_RUNTIME_DEPENDS}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, xdg-utils")
find_program(CPACK_TAMRA_DPKG_DEB dpkg-deb)
if(CPACK_TAMRA_DPKG_DEB)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebInstalledSize.cmake)
endif()
include(CPack)
