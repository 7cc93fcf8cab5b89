# Drives vornpack as a user would and checks its exit codes and messages.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_code)
  execute_process(COMMAND ${VORNPACK} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "vornpack ${ARGN}: exit ${code}, expected ${expected_code}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text pattern)
  string(FIND "${text}" "${pattern}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${pattern}\" in:\n${text}")
  endif()
endfunction()

run(0 export-builtin ${WORK}/builtin.bin)
file(SIZE ${WORK}/builtin.bin size)
if(size LESS 389120 OR size GREATER 420000)
  message(FATAL_ERROR "built-in package is ${size} bytes")
endif()
run(0 info ${WORK}/builtin.bin)
expect_in("${out}" "version:            1.05")
expect_in("${out}" "device type:        4")
expect_in("${out}" "data bytes:         389120")
expect_in("${out}" "record check bytes: ok")

file(WRITE ${WORK}/image.bin "0123456789abcdefghijklmnopqrstuvwxyz")
run(0 build --version 2.00 --stamp 1700000000 --devtype 4 --image ${WORK}/image.bin
    --record-data 10 --seed 3 --address 1F00 -o ${WORK}/small.bin)
run(0 info ${WORK}/small.bin)
expect_in("${out}" "records:            4")
expect_in("${out}" "2023-11-14")
expect_in("${out}" "stamp is a date:    ok")
# The fingerprint a script compares with sha256sum.
file(SHA256 ${WORK}/small.bin small_sha)
expect_in("${out}" "sha-256:            ${small_sha}")
run(0 verify ${WORK}/small.bin)

# What the programs would order wrongly or could not show is refused, and
# every usage error names its problem.
foreach(case
    "--version;2.0;would be ordered wrongly against a module's"
    "--version;1.005;would be ordered wrongly against a module's"
    "--stamp;yesterday;is neither seconds since 1970 nor a date"
    "--stamp;2026-02-30;is neither seconds since 1970 nor a date"
    "--stamp;999999999999;is neither seconds since 1970 nor a date"
    "--devtype;5;the programs write device type 4, not \"5\" (--force builds it anyway)"
    "--address;ZZ;--address takes a 24-bit hex number, not \"ZZ\""
    "--record-data;many;--record-data takes a number of bytes")
  list(GET case 0 option)
  list(GET case 1 value)
  list(GET case 2 problem)
  set(args --version 2.00 --stamp 1700000000 --devtype 4 --image ${WORK}/image.bin -o ${WORK}/x.bin)
  list(FIND args ${option} at)
  if(at EQUAL -1)
    list(APPEND args ${option} ${value})
  else()
    math(EXPR at "${at} + 1")
    list(REMOVE_AT args ${at})
    list(INSERT args ${at} ${value})
  endif()
  run(64 build ${args})
  expect_in("${err}" "${problem}")
  expect_in("${err}" "Try 'vornpack --help'")
endforeach()
run(64 build --version 2.00 --stamp 1 --devtype 4 --image ${WORK}/image.bin --bogus 1 -o ${WORK}/x.bin)
expect_in("${err}" "build: unknown option --bogus")
run(64 build --version 2.00 --stamp 1 --devtype 4 --image ${WORK}/image.bin)
expect_in("${err}" "build: -o is missing")
run(64 info)
expect_in("${err}" "info takes exactly one file")
# A date is taken as its midnight, UTC, and said so.
run(0 build --version 2.00 --stamp 2026-01-01 --devtype 4 --image ${WORK}/image.bin -o ${WORK}/dated.bin)
expect_in("${err}" "stamp 2026-01-01 taken as 1767225600")
run(0 info ${WORK}/dated.bin)
expect_in("${out}" "stamp:              1767225600 (2026-01-01 00:00:00 UTC)")

run(1 build --version 2.00 --stamp 1 --devtype 4 --image ${WORK}/missing.bin -o ${WORK}/x.bin)
run(64 build --version 2.00 --stamp 1 --devtype 4 --image ${WORK}/image.bin --record-data 300 -o ${WORK}/x.bin)
run(64 build --version 2.00)
run(64 frobnicate)

run(0 build --version 2.00 --stamp 1 --devtype 5 --force --image ${WORK}/image.bin --seed 1 -o ${WORK}/type5.bin)
run(1 info ${WORK}/type5.bin)
expect_in("${err}" "device type \"5\"; this program writes device type 4")
expect_in("${out}" "device type 4:      FAILED")
run(0 build --version 2.00 --stamp 1 --devtype 7 --force --image ${WORK}/image.bin --seed 1 -o ${WORK}/type7.bin)
run(1 info ${WORK}/type7.bin)
expect_in("${err}" "device type \"7\"; this program writes device type 4")
file(WRITE ${WORK}/empty.bin "")
run(64 build --version 2.00 --stamp 1 --devtype 4 --image ${WORK}/empty.bin -o ${WORK}/x.bin)
expect_in("${err}" "the image is empty")

# Truncated inside the last record, and inside the header
file(SIZE ${WORK}/small.bin small_size)
math(EXPR cut "${small_size} - 3")
execute_process(COMMAND head -c ${cut} ${WORK}/small.bin OUTPUT_FILE ${WORK}/cut.bin)
run(1 info ${WORK}/cut.bin)
expect_in("${err}" "vornpack: ${WORK}/cut.bin: the package ends inside record 3")
execute_process(COMMAND head -c 59 ${WORK}/small.bin OUTPUT_FILE ${WORK}/cut59.bin)
run(1 info ${WORK}/cut59.bin)
expect_in("${err}" "ends inside its 60-byte header")
execute_process(COMMAND head -c 60 ${WORK}/small.bin OUTPUT_FILE ${WORK}/header.bin)
run(1 info ${WORK}/header.bin)
expect_in("${out}" "records:            0")
expect_in("${out}" "has records:        FAILED")
expect_in("${err}" "the package holds no records")
# Cut after a whole record: every record is sound, the end is missing.
math(EXPR boundary "${small_size} - 15")  # the last record: 6 data bytes + 9
execute_process(COMMAND head -c ${boundary} ${WORK}/small.bin OUTPUT_FILE ${WORK}/boundary.bin)
run(1 info ${WORK}/boundary.bin)
expect_in("${out}" "record check bytes: ok")
expect_in("${out}" "ends on end mark:   FAILED")
expect_in("${err}" "which is not marked as the last record")
run(1 verify ${WORK}/boundary.bin)
# A sparse 64 GiB file is refused by its size at once.
file(COPY_FILE ${WORK}/small.bin ${WORK}/huge.bin)
execute_process(COMMAND truncate -s 64G ${WORK}/huge.bin)
run(1 info ${WORK}/huge.bin)
expect_in("${out}" "size within limit:  FAILED")
expect_in("${err}" "68719476736 bytes, larger than any package can be")
run(1 info ${WORK}/missing.bin)
