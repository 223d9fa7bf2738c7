# ISA-L's inflater built from the release kept in third_party/isa-l, for
# the Windows build: no Windows system has ISA-L, and a static library made
# here keeps the .exe free of DLLs. Its kernels are nasm sources.
#
# Included at the top folder's scope (languages are enabled there) with
# STARSIFT_ISAL_SOURCE naming the release's folder: defines the static
# library starsift_isal_library (with <isa-l/igzip_lib.h> and <isa-l/crc.h>
# on its public include path) and sets starsift_isal_built where nasm and
# every source are there; otherwise says at configure time what is missing
# and defines nothing, so that zlib inflates.

# The library's sources: igzip's inflater with the deflate kernels its
# dispatch tables name, and the CRC-32 kernels crc_multibinary.asm names.
set(isal_c_sources
  igzip/igzip.c igzip/hufftables_c.c igzip/igzip_base.c igzip/igzip_icf_base.c igzip/adler32_base.c
  igzip/flatten_ll.c igzip/encode_df.c igzip/igzip_icf_body.c igzip/huff_codes.c igzip/igzip_inflate.c
  crc/crc_base.c)
set(isal_nasm_sources
  igzip/igzip_body.asm igzip/igzip_finish.asm igzip/igzip_icf_body_h1_gr_bt.asm igzip/igzip_icf_finish.asm
  igzip/rfc1951_lookup.asm igzip/adler32_sse.asm igzip/adler32_avx2_4.asm igzip/igzip_multibinary.asm
  igzip/igzip_update_histogram_01.asm igzip/igzip_update_histogram_04.asm
  igzip/igzip_decode_block_stateless_01.asm igzip/igzip_decode_block_stateless_04.asm
  igzip/igzip_inflate_multibinary.asm igzip/encode_df_04.asm igzip/encode_df_06.asm igzip/proc_heap.asm
  igzip/igzip_deflate_hash.asm igzip/igzip_gen_icf_map_lh1_06.asm igzip/igzip_gen_icf_map_lh1_04.asm
  igzip/igzip_set_long_icf_fg_04.asm igzip/igzip_set_long_icf_fg_06.asm
  crc/crc_multibinary.asm crc/crc16_t10dif_01.asm crc/crc16_t10dif_by4.asm crc/crc16_t10dif_02.asm
  crc/crc16_t10dif_by16_10.asm crc/crc16_t10dif_copy_by4.asm crc/crc16_t10dif_copy_by4_02.asm
  crc/crc32_ieee_01.asm crc/crc32_ieee_02.asm crc/crc32_ieee_by4.asm crc/crc32_ieee_by16_10.asm
  crc/crc32_iscsi_01.asm crc/crc32_iscsi_00.asm crc/crc32_iscsi_by16_10.asm
  crc/crc32_gzip_refl_by8.asm crc/crc32_gzip_refl_by8_02.asm crc/crc32_gzip_refl_by16_10.asm)
set(isal_public_headers include/igzip_lib.h include/crc.h)

# The first of the library's files missing from <folder>, or "" in <result>.
function(isal_missing_source folder result)
  foreach(file IN LISTS isal_c_sources isal_nasm_sources isal_public_headers)
    if(NOT EXISTS "${folder}/${file}")
      set(${result} "${folder}/${file}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

# A usable nasm in <result> (TRUE or FALSE); the reason it is not in <why>.
# A compiler named on the command line that does not exist counts as none.
function(isal_find_nasm result why)
  include(CheckLanguage)
  check_language(ASM_NASM)
  if(NOT CMAKE_ASM_NASM_COMPILER)
    set(${why} "nasm not found" PARENT_SCOPE)
    set(${result} FALSE PARENT_SCOPE)
  elseif(NOT EXISTS "${CMAKE_ASM_NASM_COMPILER}")
    set(${why} "nasm not found at ${CMAKE_ASM_NASM_COMPILER}" PARENT_SCOPE)
    set(${result} FALSE PARENT_SCOPE)
  else()
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

# The highest instruction set level nasm assembles (ISA-L's own probe: 4 for
# SSE4.1, 6 for AVX-512, 10 for its VBMI2 form) in <result>; ISA-L leaves out
# the kernels above it.
function(isal_assembler_level result)
  set(level 0)
  set(probe "${CMAKE_CURRENT_BINARY_DIR}/isal_probe.asm")
  foreach(step "4;pblendvb xmm2, xmm1" "6;vinserti32x8 zmm0, ymm1, 1" "10;vpcompressb zmm0 {k1}, zmm1")
    list(GET step 0 step_level)
    list(GET step 1 instruction)
    file(WRITE "${probe}" "${instruction}\n")
    execute_process(COMMAND "${CMAKE_ASM_NASM_COMPILER}" -f ${CMAKE_ASM_NASM_OBJECT_FORMAT} "${probe}"
                            -o "${probe}.obj"
                    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(status EQUAL 0)
      set(level ${step_level})
    endif()
  endforeach()
  set(${result} ${level} PARENT_SCOPE)
endfunction()

set(starsift_isal_built FALSE)
set(isal_folder "${STARSIFT_ISAL_SOURCE}")
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
  message(STATUS "ISA-L's kernels are x86-64 ones, not for ${CMAKE_SYSTEM_PROCESSOR}: zlib inflates gzip input")
  return()
endif()
if(NOT isal_folder)
  message(STATUS "No ISA-L sources named (STARSIFT_ISAL_SOURCE): zlib inflates gzip input")
  return()
endif()
isal_missing_source("${isal_folder}" isal_missing)
if(isal_missing)
  message(STATUS "ISA-L's sources missing (${isal_missing}): zlib inflates gzip input")
  return()
endif()
isal_find_nasm(isal_have_nasm isal_why)
if(NOT isal_have_nasm)
  message(STATUS "${isal_why} (Debian: nasm; MSYS2: mingw-w64-x86_64-nasm): zlib inflates gzip input")
  return()
endif()
enable_language(C)
enable_language(ASM_NASM)
isal_assembler_level(isal_level)

list(TRANSFORM isal_c_sources PREPEND "${isal_folder}/" OUTPUT_VARIABLE isal_c_paths)
list(TRANSFORM isal_nasm_sources PREPEND "${isal_folder}/" OUTPUT_VARIABLE isal_nasm_paths)
add_library(starsift_isal_library STATIC ${isal_c_paths} ${isal_nasm_paths})
# Its own defines, include folders and optimisation, as its Makefile.unx
# builds it.
target_compile_definitions(starsift_isal_library PRIVATE NDEBUG AS_FEATURE_LEVEL=${isal_level})
if(isal_level GREATER_EQUAL 6)
  target_compile_definitions(starsift_isal_library PRIVATE HAVE_AS_KNOWS_AVX512)
endif()
target_include_directories(starsift_isal_library PRIVATE
  "${isal_folder}/include/" "${isal_folder}/igzip/" "${isal_folder}/crc/")
set_source_files_properties(${isal_c_paths} PROPERTIES COMPILE_OPTIONS "-O2")

# The headers where the program includes them from: <isa-l/...>.
set(isal_public "${CMAKE_CURRENT_BINARY_DIR}/isal-include")
foreach(isal_header IN LISTS isal_public_headers)
  get_filename_component(isal_name "${isal_header}" NAME)
  configure_file("${isal_folder}/${isal_header}" "${isal_public}/isa-l/${isal_name}" COPYONLY)
endforeach()
target_include_directories(starsift_isal_library PUBLIC "${isal_public}")
message(STATUS "ISA-L built from ${isal_folder} with ${CMAKE_ASM_NASM_COMPILER} (instruction level ${isal_level})")
set(starsift_isal_built TRUE)
