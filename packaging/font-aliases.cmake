# Run by `cmake --install`: turns on the aliases for the Chinese face names of the statements
# (65-valdoria-cjk-aliases.conf, installed under share/fontconfig/conf.avail), so that a word
# processor lays a statement out in the Song and Kai faces as it does after the Debian package,
# whose postinst links the same file. A prefix in the user's home links it into the user's
# fontconfig folder, /usr and /usr/local into /etc/fonts/conf.d; a staged install (DESTDIR,
# as the packages make) leaves it to the package, and any other prefix says how.
set(_conf_name 65-valdoria-cjk-aliases.conf)
set(_prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT DEFINED VALDORIA_DATADIR)
  set(VALDORIA_DATADIR share)
endif()
set(_conf "${_prefix}/${VALDORIA_DATADIR}/fontconfig/conf.avail/${_conf_name}")
set(_target_dir "")
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
if(NOT "$ENV{HOME}" STREQUAL "" AND _prefix MATCHES "^$ENV{HOME}/")
  if(NOT "$ENV{XDG_CONFIG_HOME}" STREQUAL "")
    set(_target_dir "$ENV{XDG_CONFIG_HOME}/fontconfig/conf.d")
  else()
    set(_target_dir "$ENV{HOME}/.config/fontconfig/conf.d")
  endif()
elseif((_prefix STREQUAL "/usr" OR _prefix STREQUAL "/usr/local") AND IS_DIRECTORY /etc/fonts/conf.d)
  set(_target_dir /etc/fonts/conf.d)
endif()
if(_target_dir STREQUAL "")
  message(STATUS "Font aliases not turned on for the prefix ${_prefix}; to turn them on: "
                 "ln -s ${_conf} ~/.config/fontconfig/conf.d/${_conf_name}")
  return()
endif()
file(MAKE_DIRECTORY "${_target_dir}")
file(CREATE_LINK "${_conf}" "${_target_dir}/${_conf_name}" RESULT _result SYMBOLIC)
if(_result EQUAL 0)
  message(STATUS "Font aliases turned on: ${_target_dir}/${_conf_name}")
else()
  message(WARNING "Font aliases not turned on (${_target_dir}: ${_result}); to turn them on: "
                  "ln -s ${_conf} ${_target_dir}/${_conf_name}")
endif()
