// Why a download failed, as the download manager reports it to its delegate.
#pragma once

#include <QString>

namespace quenta {

struct FetraError {
    enum class Kind {
        BadAddress,      // not an absolute http or https address
        BadDestination,  // the destination file cannot be written
        Network,         // connection, TLS or transfer failure
        HttpStatus,      // the server answered with an error status
        Redirect,        // a redirect to anything but http or https, or too many redirects
        Incomplete,      // fewer bytes arrived than the server announced
        Timeout,         // no data for longer than the transfer timeout
        Authentication,  // the server refused the credentials given
        AmbiguousLength, // the response announced differing lengths
    };

    Kind kind = Kind::Network;
    int httpStatus = 0; // the status of the last response, 0 when none came
    QString message;    // what went wrong, in plain words
};

} // namespace quenta
