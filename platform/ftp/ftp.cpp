/*
 * Uploads one byte array to one remote file over passive FTP with libcurl, blocking until it ends.
 * transferFile checks the target, has splitHost and fileUrl turn it into a URL, and runs the
 * transfer; meanwhile libcurl pulls the bytes through readChunk and polls the abort flag through
 * progress, both working on one Upload. The outcome comes back in a Result, which counts as
 * written only when libcurl reports success and the full size was sent.
 */
#include "platform/ftp/ftp.h"

#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace ftp {

namespace {

// Borrows the bytes and the flag, so both must outlive the transfer; a null flag means it cannot
// be aborted.
struct Upload {
    const QByteArray* bytes;
    qsizetype offset = 0;
    const std::atomic<bool>* abort;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* up = static_cast<Upload*>(userdata);
    // Hands out what fits or what is left: 40000 bytes through a 16384-byte buffer go as 16384,
    // 16384 and 7232. Any call after that returns 0, which libcurl takes as the end.
    const qsizetype n = qMin<qsizetype>(qsizetype(size * count), up->bytes->size() - up->offset);
    memcpy(buffer, up->bytes->constData() + up->offset, size_t(n));
    up->offset += n;
    return size_t(n);
}

int progress(void* userdata, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* up = static_cast<Upload*>(userdata);
    // Any value but 0 makes libcurl end the transfer with an error, so an abort comes back as a
    // failed Result.
    return up->abort && up->abort->load() ? 1 : 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The failures where the server itself refused the remote file (its folder
// or the file), as opposed to no connection or a refused login.
bool refusedFile(CURLcode code, long reply)
{
    // A reply below 400 is no refusal, and 0 means no reply came. A 550 with CURLE_UPLOAD_FAILED
    // counts as a refused file; a 530 with CURLE_LOGIN_DENIED falls to the default.
    if (reply < 400) return false;
    switch (code) {
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR:
        return true;
    default:
        return false;
    }
}

} // namespace

// Cuts at the last colon: "host:2121" gives host and 2121, "host" alone gives port 21. "host:" and
// "host:70000" return false, with the host already set and the port left at 21.
bool splitHost(const QString& text, QString* host, int* port)
{
    const QString t = text.trimmed();
    const qsizetype colon = t.lastIndexOf(u':');
    *host = colon < 0 ? t : t.left(colon);
    *port = 21;
    if (colon < 0) return true;
    bool ok = false;
    const int p = t.mid(colon + 1).toInt(&ok);
    if (!ok || p < 1 || p > 65535) return false;
    *port = p;
    return true;
}

QByteArray fileUrl(const QString& host, int port, const QString& path)
{
    // Colons and brackets stay unencoded so that a bracketed IPv6 address remains readable to
    // curl.
    QByteArray url = "ftp://" + QUrl::toPercentEncoding(host, ":[]") + ':' + QByteArray::number(port) + '/';
    QStringList segments = path.split(u'/');
    // curl takes the first segment after the host as relative to the login
    // folder; an encoded '/' there makes the path absolute.
    if (path.startsWith(u'/')) {
        // "/in/a b.txt" ends as "%2Fin/a%20b.txt", while "in/a.txt" stays relative. The empty
        // segment before the leading slash is dropped, or a second slash would follow the %2F.
        url += "%2F";
        segments.removeFirst();
    }
    QByteArrayList encoded;
    // Segments are encoded one by one, so the slashes between them survive while a '?', '#' or '%'
    // in a name cannot change the URL's meaning.
    for (const QString& s : segments) encoded << QUrl::toPercentEncoding(s);
    return url + encoded.join('/');
}

Result transferFile(const Target& target, const QByteArray& bytes, const Limits& limits, const std::atomic<bool>* abort)
{
    Result r;
    QString host;
    int port = 21;
    // The target is checked before the curl handle exists, so these early returns have nothing to
    // clean up.
    if (target.host.trimmed().isEmpty()) {
        r.error = QStringLiteral("no FTP server configured");
        return r;
    }
    if (!splitHost(target.host, &host, &port)) {
        r.error = QStringLiteral("the FTP server's port is not a number from 1 to 65535");
        return r;
    }
    if (target.path.isEmpty() || target.path.endsWith(u'/')) {
        r.error = QStringLiteral("no remote file name");
        return r;
    }
    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("cannot start the FTP client");
        return r;
    }
    const QByteArray url = fileUrl(host, port, target.path);
    const QByteArray user = target.user.toUtf8(), password = target.password.toUtf8();
    // libcurl keeps only pointers to this and to errorText, so both must stay in place until the
    // handle is cleaned up.
    Upload up{&bytes, 0, abort};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "QADLM");
    // Matches every host, so a proxy set in the environment is not used.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.isEmpty() ? "anonymous" : user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr); // passive
    // A missing remote folder is not created; the upload fails instead.
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    // Binary mode: the bytes arrive without line-end conversion.
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    // libcurl calls the progress function only with this at 0; otherwise the abort flag would
    // never be looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &up);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectMs));
    // This limit covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(limits.totalMs));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(curl);
    // Reply and sent size belong to the handle and must be read before the cleanup.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.reply);
    curl_off_t sent = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_cleanup(curl);

    // Success needs both: a transfer that ends without an error but short is reported as "the
    // server took 10 of 12 bytes".
    if (code == CURLE_OK && sent == bytes.size()) {
        r.written = sent;
        return r;
    }
    r.fileRefused = refusedFile(code, r.reply);
    // The error buffer holds the more exact message but can be empty, and then the code's general
    // text stands in.
    r.error = code == CURLE_OK ? QStringLiteral("the server took %1 of %2 bytes").arg(sent).arg(bytes.size())
                               : QString::fromUtf8(*errorText ? errorText : curl_easy_strerror(code));
    if (r.reply > 0) r.error += QStringLiteral(" (reply %1)").arg(r.reply);
    return r;
}

} // namespace ftp
