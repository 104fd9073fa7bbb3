# The recipes of the browser build's libraries, run by build-libs.sh (never by hand) as
#   make -f libs.mk -jJOBS   with WEB_SRC (the unpacked sources), WEB_BUILD (build folders and
#   stamps), WEB_DEST (the DESTDIR), WEB_PREFIX and WEB_LOGS in the environment: on make's
#   command line they would override the libraries' own Makefile variables (SQLite has a SRC).
# Every library is configured for its final WEB_PREFIX and installed with DESTDIR=WEB_DEST, so
# its files (pkg-config, sdl2-config) name the folder they will live in once build-libs.sh
# renames WEB_DEST/WEB_PREFIX into place. The recipe lines start with '+' so that cmake --build
# and GMP's make draw from this make's job slots: -jJOBS bounds the whole build, and a library
# that is configuring (one slot) leaves the others to a library that is compiling.
#
# The key of the cache includes this file without its comment lines: a recipe change rebuilds,
# a comment change does not.
#
# Each library: its log in WEB_LOGS/<name>.log, WEB_BUILD/<name>.start when it begins,
# WEB_BUILD/<name>.done when it is installed.

SHELL := /bin/bash
.SHELLFLAGS := -eo pipefail -c
.SILENT:

STAGE := $(WEB_DEST)$(WEB_PREFIX)

# Release builds at -O2; C++ with exceptions, so that an exception thrown in the game's code
# passes through a Box2D callback or out of gmpxx instead of aborting.
EMCMAKE := emcmake cmake -G "Unix Makefiles" -Wno-dev \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_CXX_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX=$(WEB_PREFIX) -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_FIND_ROOT_PATH=$(STAGE) "-DCMAKE_CROSSCOMPILING_EMULATOR=node;--no-experimental-fetch"

# $(call begin,name) / $(call end,name): the stamps and the timing line.
begin = @mkdir -p $(WEB_BUILD)/$(1) && date +%s > $(WEB_BUILD)/$(1).start && echo "web-libs: $(1) ..." >&2
end = @touch $(WEB_BUILD)/$(1).done && echo "web-libs: $(1) built in $$(( $$(date +%s) - $$(cat $(WEB_BUILD)/$(1).start) )) s" >&2

# $(call cmake_lib,name,source dir,options): configure, build and install one CMake project.
define cmake_lib
$(call begin,$(1))
+$(EMCMAKE) -S $(2) -B $(WEB_BUILD)/$(1) $(3) > $(WEB_LOGS)/$(1).log 2>&1
+cmake --build $(WEB_BUILD)/$(1) >> $(WEB_LOGS)/$(1).log 2>&1
+DESTDIR=$(WEB_DEST) cmake --install $(WEB_BUILD)/$(1) >> $(WEB_LOGS)/$(1).log 2>&1
endef

# SDL2's own targets, for the SDL2_* libraries (its CMake config is relocatable).
SDL2_DIR := -DSDL2_DIR=$(STAGE)/lib/cmake/SDL2

# SDL2 first: its configure is long and serial, and three libraries wait for it. GMP after the
# small ones, which would otherwise wait for a slot until SDL2 is done on a 2-core machine.
libs := sdl2 zlib freetype box2d sqlite gmp googletest sdl2_ttf sdl2_image sdl2_mixer
all: $(libs:%=$(WEB_BUILD)/%.done)

$(WEB_BUILD)/sdl2.done:
	$(call cmake_lib,sdl2,$(WEB_SRC)/libsdl2,-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF)
	$(call end,sdl2)

$(WEB_BUILD)/box2d.done:
	$(call cmake_lib,box2d,$(WEB_SRC)/box2d,-DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF)
	$(call end,box2d)

# zlib's CMake wants win32/, which Debian's tarball lacks: its few C files compile as they are.
zlib_sources := adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
  inflate inftrees trees uncompr zutil
$(WEB_BUILD)/zlib.done:
	$(call begin,zlib)
	cd $(WEB_BUILD)/zlib && for f in $(zlib_sources); do \
	  emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c $(WEB_SRC)/zlib/$$f.c -o $$f.o || exit 1; \
	done > $(WEB_LOGS)/zlib.log 2>&1
	mkdir -p $(STAGE)/lib $(STAGE)/include
	emar rcs $(STAGE)/lib/libz.a $(zlib_sources:%=$(WEB_BUILD)/zlib/%.o)
	install -m 644 $(WEB_SRC)/zlib/zlib.h $(WEB_SRC)/zlib/zconf.h $(STAGE)/include/
	$(call end,zlib)

# FreeType reads the fonts (through SDL2_ttf); gzip-compressed fonts go through zlib above.
$(WEB_BUILD)/freetype.done: $(WEB_BUILD)/zlib.done
	$(call cmake_lib,freetype,$(WEB_SRC)/freetype,-DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_HARFBUZZ=ON \
	  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
	  -DZLIB_INCLUDE_DIR=$(STAGE)/include -DZLIB_LIBRARY=$(STAGE)/lib/libz.a)
	$(call end,freetype)

$(WEB_BUILD)/sdl2_ttf.done: $(WEB_BUILD)/sdl2.done $(WEB_BUILD)/freetype.done
	$(call cmake_lib,sdl2_ttf,$(WEB_SRC)/libsdl2-ttf,$(SDL2_DIR) -DSDL2TTF_VENDORED=OFF \
	  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF)
	$(call end,sdl2_ttf)

# stb_image reads PNG and miniz writes it, so libpng is never needed; the installed config still
# asks for it whenever PNG is on, and that one line learns about the stb backend here.
$(WEB_BUILD)/sdl2_image.done: $(WEB_BUILD)/sdl2.done
	$(call cmake_lib,sdl2_image,$(WEB_SRC)/libsdl2-image,$(SDL2_DIR) -DSDL2IMAGE_BACKEND_STB=ON \
	  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF)
	sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/' \
	  $(STAGE)/lib/cmake/SDL2_image/SDL2_imageConfig.cmake
	$(call end,sdl2_image)

# The game's sounds are WAV clips: every other codec stays out.
$(WEB_BUILD)/sdl2_mixer.done: $(WEB_BUILD)/sdl2.done
	$(call cmake_lib,sdl2_mixer,$(WEB_SRC)/libsdl2-mixer,$(SDL2_DIR) -DSDL2MIXER_CMD=OFF \
	  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
	  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_SAMPLES=OFF \
	  -DSDL2MIXER_DEPS_SHARED=OFF)
	$(call end,sdl2_mixer)

# SQLite's amalgamation is made natively (tclsh, lemon), then compiled once for wasm32 without
# threads or loadable extensions, neither of which the page has.
$(WEB_BUILD)/sqlite.done:
	$(call begin,sqlite)
	cd $(WEB_BUILD)/sqlite && $(WEB_SRC)/sqlite3/configure --disable-tcl > $(WEB_LOGS)/sqlite.log 2>&1
	+$(MAKE) -C $(WEB_BUILD)/sqlite sqlite3.c >> $(WEB_LOGS)/sqlite.log 2>&1
	cd $(WEB_BUILD)/sqlite && emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
	  -c sqlite3.c -o sqlite3.o >> $(WEB_LOGS)/sqlite.log 2>&1
	mkdir -p $(STAGE)/lib $(STAGE)/include
	emar rcs $(STAGE)/lib/libsqlite3.a $(WEB_BUILD)/sqlite/sqlite3.o
	install -m 644 $(WEB_BUILD)/sqlite/sqlite3.h $(WEB_BUILD)/sqlite/sqlite3ext.h $(STAGE)/include/
	$(call end,sqlite)

# GMP in portable C (32-bit limbs on wasm32) with its C++ classes. Debian's tarball has no doc/,
# which configure still lists: a stub that does nothing stands in for it. configure records
# emcc, emar and emranlib in the Makefiles, so make runs without emmake (whose Python would
# close the jobserver's pipes: GMP would compile one file at a time).
$(WEB_BUILD)/gmp.done:
	$(call begin,gmp)
	mkdir -p $(WEB_SRC)/gmp/doc && printf 'all install check clean distclean:\n\t@:\n' > $(WEB_SRC)/gmp/doc/Makefile.in
	cd $(WEB_BUILD)/gmp && emconfigure $(WEB_SRC)/gmp/configure --host=none --build=x86_64-pc-linux-gnu \
	  --disable-assembly --enable-cxx --disable-shared --prefix=$(WEB_PREFIX) CC_FOR_BUILD=gcc \
	  ABI=standard CFLAGS=-O2 CXXFLAGS="-O2 -fexceptions" > $(WEB_LOGS)/gmp.log 2>&1
	+$(MAKE) -C $(WEB_BUILD)/gmp >> $(WEB_LOGS)/gmp.log 2>&1
	+$(MAKE) -C $(WEB_BUILD)/gmp install DESTDIR=$(WEB_DEST) >> $(WEB_LOGS)/gmp.log 2>&1
	$(call end,gmp)

# GoogleTest and GoogleMock for the game's test programs under node; no threads on the page.
$(WEB_BUILD)/googletest.done:
	$(call cmake_lib,googletest,$(WEB_SRC)/googletest,-DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
	  -Dgtest_disable_pthreads=ON)
	$(call end,googletest)
