# The Debian packages, built by CPack ("make package"):
#   smithchart        the program, its desktop entry, icons, metadata and manual
#                     pages; no web engine in its dependencies;
#   smithchart-links  the web view plugin of the links window, which pulls in
#                     Qt WebEngine; smithchart recommends it.
# Built from a tree configured with -DCMAKE_INSTALL_PREFIX=/usr, so that the
# plugin lands in /usr/lib/<multiarch>/smithchart.

set(SMITH_PACKAGE_MAINTAINER "Seed 06f56bf5 maintainers <maintainers@users.noreply.c-seed-06f56bf5.example>"
    CACHE STRING "Maintainer of the Debian packages (name <address>)")

# The Debian revision of this version's packages: the version becomes
# ${PROJECT_VERSION}-${SMITH_PACKAGE_REVISION}, and the changelog's latest entry names it.
set(SMITH_PACKAGE_REVISION 1)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog SMITH_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT SMITH_CHANGELOG_HEAD MATCHES "^smithchart \\(${PROJECT_VERSION}-${SMITH_PACKAGE_REVISION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog starts with '${SMITH_CHANGELOG_HEAD}', "
                        "not an entry for version ${PROJECT_VERSION}-${SMITH_PACKAGE_REVISION}")
endif()

# changelog.Debian.gz as Debian wants it: gzip at its best, no name or time inside.
set(SMITH_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${SMITH_CHANGELOG_GZ}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND gzip -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${SMITH_CHANGELOG_GZ}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
    COMMENT "Compressing the Debian changelog")
add_custom_target(smith_package_docs ALL DEPENDS ${SMITH_CHANGELOG_GZ})

# Each package carries its own copyright and changelog in /usr/share/doc/NAME.
function(smith_install_package_docs component package)
    install(FILES ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/copyright ${SMITH_CHANGELOG_GZ}
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endfunction()
smith_install_package_docs(program smithchart)
if(TARGET smith_webview)
    smith_install_package_docs(links smithchart-links)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME smithchart)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${SMITH_PACKAGE_REVISION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${SMITH_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# Files and folders owned by root with the usual modes, whoever builds.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENTS_ALL program)

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME smithchart)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "fonts-noto-cjk, fonts-arphic-uming, fonts-arphic-ukai, qt6-translations-l10n")
# The first line is the package's summary, the rest its long description.
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
    "Smith chart teaching program
A desktop program for learning transmission-line and impedance-matching
theory on the Smith chart, with a Chinese interface (Smith圆图演示).
Students type normalized impedances, admittances, reflection coefficients
and line lengths, or point at the chart with the mouse; the program draws
the chart and the construction of each calculation and shows the results.
It covers conversions, the reflection coefficient and VSWR, line
transformation, single- and double-stub matching, standing waves and a
three-section dielectric line.
The links window shows web pages once smithchart-links is installed.")

if(TARGET smith_webview)
    list(APPEND CPACK_COMPONENTS_ALL links)
    set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS smithchart-links)
    set(CPACK_DEBIAN_LINKS_PACKAGE_NAME smithchart-links)
    set(CPACK_COMPONENT_LINKS_DESCRIPTION
        "web pages in the links window of the Smith chart teaching program
The web view that the links window of smithchart loads when it opens,
built on Qt WebEngine. Without this package the links window shows a
plain message in place of the web pages.")
endif()

include(CPack)
cpack_add_component(program DISPLAY_NAME "Smith chart teaching program")
if(TARGET smith_webview)
    cpack_add_component(links DISPLAY_NAME "Web pages of the links window" DEPENDS program)
endif()
