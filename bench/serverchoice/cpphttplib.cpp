// SPDX-License-Identifier: GPL-3.0-or-later
// Candidate server for the classroom server, on the bench's load: the book's files and a
// small JSON answer. Arguments: PORT FOLDER.
#include <httplib.h>

#include <fstream>
#include <sstream>
#include <string>

int main(int, char *argv[])
{
    const std::string folder = argv[2];
    httplib::Server server;
    // A kept-alive connection holds its thread: one thread per pupil and some.
    // Headers and body go out in two writes: without this each answer waits for the
    // peer's delayed acknowledgement.
    server.set_tcp_nodelay(true);
    server.new_task_queue = [] { return new httplib::ThreadPool(64); };
    server.Get(R"(/files/(.+))", [&](const httplib::Request &request, httplib::Response &response) {
        std::ifstream file(folder + "/" + request.matches[1].str(), std::ios::binary);
        if (!file) {
            response.status = 404;
            return;
        }
        std::ostringstream text;
        text << file.rdbuf();
        response.set_content(text.str(), "text/html");
    });
    server.Post("/api", [](const httplib::Request &request, httplib::Response &response) {
        response.set_content("{\"echo\":" + std::to_string(request.body.size()) + "}",
                             "application/json");
    });
    return server.listen("127.0.0.1", std::stoi(argv[1])) ? 0 : 1;
}
