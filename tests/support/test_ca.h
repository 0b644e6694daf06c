#pragma once
// A throw-away certificate authority made at test time with the openssl command: its CA
// certificate, and a server certificate it signed for 127.0.0.1 with the server's EC key. A
// second authority made the same way is one the client does not know.
#include <cstdlib>
#include <filesystem>
#include <string>

class TestCa {
 public:
  // Makes the files in `folder`; Made() tells whether every step worked.
  explicit TestCa(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const std::string f = "'" + folder_.string() + "/";
    const std::string quiet = " >/dev/null 2>&1";
    made_ =
        Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2"
            " -subj /CN=Zentak-test-CA -keyout " + f + "ca.key' -out " + f + "ca.pem'" + quiet) &&
        Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes"
            " -subj /CN=127.0.0.1 -keyout " + f + "server.key' -out " + f + "server.csr'" + quiet) &&
        Run("printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\\n' > " + f + "san.ext'") &&
        Run("openssl x509 -req -days 2 -in " + f + "server.csr' -CA " + f + "ca.pem' -CAkey " +
            f + "ca.key' -CAcreateserial -extfile " + f + "san.ext' -out " + f + "server.pem'" +
            quiet);
  }

  bool Made() const { return made_; }
  std::string CaFile() const { return (folder_ / "ca.pem").string(); }
  std::string CertificateFile() const { return (folder_ / "server.pem").string(); }
  std::string KeyFile() const { return (folder_ / "server.key").string(); }

 private:
  static bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

  std::filesystem::path folder_;
  bool made_ = false;
};
