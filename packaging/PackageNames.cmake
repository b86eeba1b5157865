# The Debian package of each install component.
set(QUENTA_PACKAGE_APP quenta)
set(QUENTA_PACKAGE_RUNTIME libbrivocommonlib64-1)
set(QUENTA_PACKAGE_DEV libbrivocommonlib64-dev)
