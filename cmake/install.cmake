# What `cmake --install` puts under the prefix, and the Debian package `cpack -G DEB` makes of it:
#   bin/                             the programs (tav-map where built), the Slurm array scripts
#   share/tav-suite/sample/          a complete working directory to copy
#   share/doc/tav-suite/             README.md, docs/, copyright
#   share/man/man1/                  a page per program and subcommand (from their --help)
#   share/bash-completion/completions/, the zsh completion folder: tav and climate
# The programs find each other in their own folder, so they need nothing else from the prefix.
include(GNUInstallDirs)

set(tav_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/tav-suite)
set(tav_programs tav multitav phasetav climate torvadex)
if(TARGET tav-map)
  list(APPEND tav_programs tav-map)
endif()
install(TARGETS ${tav_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The Slurm array scripts, with the path of the installed tav written into them: Slurm runs a
# copy of a script from its spool folder, where the tav beside the script is not found.
set(tav_scripts tav-batch.sbatch)
if(TARGET tav-map)
  list(APPEND tav_scripts tav-map.sbatch)
endif()
foreach(script ${tav_scripts})
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/slurm/${script} DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A relative --prefix is taken from the current directory, as the files were.
  install(CODE "
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${script}\")
    get_filename_component(prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    file(READ \"\${installed}\" text)
    string(REPLACE \"\ninstalled_tav=\\\"\\\"\n\"
                   \"\ninstalled_tav=\\\"\${prefix}/${CMAKE_INSTALL_BINDIR}/tav\\\"\n\"
                   text \"\${text}\")
    file(WRITE \"\${installed}\" \"\${text}\")")
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/sample/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/tav-suite/sample)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${tav_docdir})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${tav_docdir})

# Man pages: help2man runs each program's --help (a subcommand's for its page) and adds the
# hand-written parts in man/NAME.h2m, at build time, so that a page always shows the options of
# the program beside it.
find_program(TAV_HELP2MAN help2man)
find_program(TAV_GZIP gzip)
set(tav_man_dir ${CMAKE_BINARY_DIR}/man/man1)
set(tav_man_pages "")
# tav_man_page(PAGE PROGRAM "WORDS BEFORE --help" "what it does")
function(tav_man_page page program subcommand summary)
  if(NOT TARGET ${program})
    return()
  endif()
  set(out ${tav_man_dir}/${page}.1)
  string(STRIP "${subcommand} --help" help_option)
  add_custom_command(
    OUTPUT ${out} ${out}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tav_man_dir}
    # Run from the programs' folder: help2man hands "./PROGRAM OPTION" to the shell, and the
    # build folder's path may hold blanks.
    COMMAND ${TAV_HELP2MAN} --no-info --section=1 "--manual=TAV suite"
            "--source=tav-suite ${PROJECT_VERSION}" "--name=${summary}"
            "--help-option=${help_option}" "--version-string=${page} ${PROJECT_VERSION}"
            --include=${CMAKE_SOURCE_DIR}/man/${page}.h2m --output=${out} ./${program}
    COMMAND ${TAV_GZIP} -n -9 -k -f ${out}
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${program}>
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/man/${page}.h2m
    COMMENT "man page ${page}(1)" VERBATIM)
  set(tav_man_pages ${tav_man_pages} ${out} PARENT_SCOPE)
endfunction()
if(TAV_HELP2MAN AND TAV_GZIP)
  tav_man_page(tav tav "" "predicts plant performance at a site")
  tav_man_page(tav-predict tav predict "one prediction as a report, JSON or CSV")
  tav_man_page(tav-batch tav batch "every prediction of a run list, as CSV, JSON lines or reports")
  tav_man_page(tav-merge tav merge "joins the pieces of a sharded batch or map")
  tav_man_page(tav-check tav check "lists what is wrong in a working directory's files")
  tav_man_page(tav-map tav-map "" "maps of a prediction over a grid of climate rasters")
  tav_man_page(climate climate "" "builds climate files and enters them in their catalogues")
  tav_man_page(climate-import climate import "climate files and catalogue lines from a table")
  tav_man_page(climate-export climate export "a climate file as a table")
  tav_man_page(multitav multitav "" "predictions for every combination of chosen files")
  tav_man_page(phasetav phasetav "" "predictions for sequences of growth phases")
  tav_man_page(torvadex torvadex "" "the main menu of the suite")
  set(tav_man_gz "")
  foreach(page ${tav_man_pages})
    list(APPEND tav_man_gz ${page}.gz)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${tav_man_pages} ${tav_man_gz})
  install(FILES ${tav_man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(STATUS "man pages left out: help2man or gzip not found (scripts/setup-deps.sh installs them)")
endif()

# Completion: bash-completion loads a command's file from share/bash-completion/completions on
# first use. zsh looks in site-functions under /usr/local, in vendor-completions under /usr
# (Debian's zsh), so the folder follows the prefix given at install time.
install(FILES ${CMAKE_SOURCE_DIR}/completion/tav.bash
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME tav)
install(FILES ${CMAKE_SOURCE_DIR}/completion/climate.bash
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME climate)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(zsh_dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/zsh/vendor-completions\")
  else()
    set(zsh_dir \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/zsh/site-functions\")
  endif()
  file(INSTALL DESTINATION \"\${zsh_dir}\" TYPE FILE
       FILES \"${CMAKE_SOURCE_DIR}/completion/_tav\" \"${CMAKE_SOURCE_DIR}/completion/_climate\")")

# The language bindings install through this hook: a binding's CMake code appends what it built to
# these global properties, and it is installed here when (and only when) it was built.
#   TAV_INSTALL_PYTHON_TARGETS  module targets (the compiled extension) -> the tavsuite package
#   TAV_INSTALL_PYTHON_FILES    the package's .py and .pyi files        -> the tavsuite package
#   TAV_INSTALL_R_LIBRARY       a folder that R CMD INSTALL filled (holding tavsuite/)
#                               -> lib/R/site-library
set(TAV_INSTALL_PYTHONDIR lib/python3/dist-packages CACHE STRING
    "folder under the prefix for the Python package (Debian's python3 reads /usr/lib/python3/dist-packages)")
get_property(tav_python_targets GLOBAL PROPERTY TAV_INSTALL_PYTHON_TARGETS)
get_property(tav_python_files GLOBAL PROPERTY TAV_INSTALL_PYTHON_FILES)
get_property(tav_r_library GLOBAL PROPERTY TAV_INSTALL_R_LIBRARY)
foreach(target ${tav_python_targets})
  if(TARGET ${target})
    install(TARGETS ${target} LIBRARY DESTINATION ${TAV_INSTALL_PYTHONDIR}/tavsuite)
  endif()
endforeach()
if(tav_python_files)
  install(FILES ${tav_python_files} DESTINATION ${TAV_INSTALL_PYTHONDIR}/tavsuite)
endif()
if(tav_r_library)
  install(DIRECTORY ${tav_r_library}/ DESTINATION lib/R/site-library)
endif()

# The Debian package: tav-suite_VERSION_ARCH.deb, its dependencies worked out by dpkg-shlibdeps
# from the installed programs.
set(TAV_PACKAGE_MAINTAINER "TAV suite developers <tav-suite@localhost>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tav-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAV suite developers")
set(CPACK_PACKAGE_CONTACT "${TAV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "slurm-client, zsh")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predicts how well a plant performs at a site")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A prediction combines a plant file, a soil file and a climate file and rates
every site factor in every period, the length of the growing season for each
starting period and its overall limitation rating.

The suite is four interactive text-console programs and a main menu
(torvadex, tav, multitav, phasetav, climate), the tav command line (tav
predict, batch, merge, check and map) with JSON, CSV and HTML output, maps
over gridded climate, climate tables (climate import, export) and Slurm
array scripts. A sample working directory is in /usr/share/tav-suite/sample.")
include(CPack)

# The installed suite, its man pages, its completion and its Debian package, tested from outside.
if(TAV_TESTS)
  add_test(NAME installed_suite
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test-install.sh ${CMAKE_BINARY_DIR})
  add_test(NAME man_pages_match_help
           COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test-man-pages.sh ${CMAKE_BINARY_DIR})
  add_test(NAME shell_completion COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test-completion.sh
                                         ${CMAKE_BINARY_DIR})
  add_test(NAME build_commit COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test-build-commit.sh)
  set_tests_properties(installed_suite man_pages_match_help shell_completion build_commit
                       PROPERTIES TIMEOUT 300)
  # cmake --install and cpack both install from this build folder: one at a time.
  set_tests_properties(installed_suite PROPERTIES RESOURCE_LOCK install_from_build)
  # The package test installs on this machine: not from a sanitized build, whose programs need
  # the sanitizers' runtime.
  if(NOT TAV_SANITIZE AND NOT TAV_TSAN)
    add_test(NAME debian_package
             COMMAND ${CMAKE_SOURCE_DIR}/tests/install/test-deb.sh ${CMAKE_BINARY_DIR})
    set_tests_properties(debian_package PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                         RESOURCE_LOCK install_from_build)
  endif()
endif()
