// SPDX-License-Identifier: GPL-3.0-or-later
// Candidate server for the classroom server, on the bench's load: the book's files and a
// small JSON answer. Arguments: PORT FOLDER.
#include <civetweb.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Serves files from one folder and answers posted data with its size, through two handlers that
// CivetWeb calls on its worker threads. The folder is set before the server starts and only read
// afterwards, so the handlers share it without a lock.
std::string folder;

int files(mg_connection *connection, void *)
{
    const mg_request_info *info = mg_get_request_info(connection);
    // Skips the seven characters of "/files/", so "/files/leaf.png" opens leaf.png in the folder.
    std::ifstream file(folder + "/" + (info->local_uri + 7), std::ios::binary);
    if (!file) {
        mg_send_http_error(connection, 404, "%s", "missing");
        return 404;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const std::string body = text.str();
    mg_send_http_ok(connection, "text/html", static_cast<long long>(body.size()));
    mg_write(connection, body.data(), body.size());
    return 200;
}

int api(mg_connection *connection, void *)
{
    char buffer[4096];
    long long size = 0;
    // The body may take several reads: the sizes add up until a read gives zero or an error, so
    // bodies larger than the buffer are counted too.
    for (int n; (n = mg_read(connection, buffer, sizeof buffer)) > 0;)
        size += n;
    const std::string body = "{\"echo\":" + std::to_string(size) + "}";
    mg_send_http_ok(connection, "application/json", static_cast<long long>(body.size()));
    mg_write(connection, body.data(), body.size());
    return 200;
}

} // namespace

int main(int, char *argv[])
{
    folder = argv[2];
    const std::string port = std::string("127.0.0.1:") + argv[1];
    // Names and values alternate, and the null pointer ends the list. Headers and body are written
    // separately, so tcp_nodelay keeps the second write from waiting for an acknowledgement.
    const char *options[] = {
        "listening_ports", port.c_str(), "num_threads", "64", "enable_keep_alive", "yes",
        "tcp_nodelay",     "1",          nullptr};
    mg_init_library(0);
    mg_context *context = mg_start(nullptr, nullptr, options);
    if (!context)
        return 1;
    mg_set_request_handler(context, "/files/", files, nullptr);
    mg_set_request_handler(context, "/api", api, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    int signal = 0;
    sigwait(&set, &signal);
    mg_stop(context);
    return 0;
}
