# Makes the staged content folder afresh for the archive packer: the
# hand-written files of data/ without the string-table sources (their tables
# are generated), then everything the build generated.
#   cmake -DSTAGE=<dir> -DDATA=<dir> -DGENERATED=<dir> -P stage_content.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
file(COPY ${DATA}/ DESTINATION ${STAGE} REGEX "/localization/src$" EXCLUDE)
if(EXISTS ${GENERATED})
  file(COPY ${GENERATED}/ DESTINATION ${STAGE})
endif()
